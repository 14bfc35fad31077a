// lirno-ibus-engine: the input method for IBus. ibus-daemon starts it with
// --ibus as its component says; started by hand it announces the component
// itself.
#include <ibus.h>

#include <cstdio>
#include <cstring>

#include "ime/config/engine_config.h"
#include "ime/ibus/ibus_engine.h"

int main(int argc, char** argv) {
  const bool byDaemon = argc > 1 && std::strcmp(argv[1], "--ibus") == 0;
  ibus_init();
  IBusBus* bus = ibus_bus_new();
  if (!ibus_bus_is_connected(bus)) {
    std::fprintf(stderr, "lirno-ibus-engine: ibus-daemon is not running\n");
    return 1;
  }
  g_signal_connect(bus, "disconnected",
                   G_CALLBACK(+[](IBusBus*, gpointer) { ibus_quit(); }),
                   nullptr);

  lirno::ime::LiveSettings settings;
  // The dictionary loads in well under a second; the first word typed reads
  // with it.
  settings.Reader().AwaitDictionary();

  IBusFactory* factory = ibus_factory_new(ibus_bus_get_connection(bus));
  ibus_factory_add_engine(factory, lirno::ime::kIBusEngineName,
                          lirno::ime::RegisterIBusEngine(settings));
  if (byDaemon) {
    ibus_bus_request_name(bus, lirno::ime::kIBusComponentName, 0);
  } else {
    IBusComponent* component =
        ibus_component_new(lirno::ime::kIBusComponentName, "Lirno", "1",
                           "GPL-3.0-or-later", "", "", "", "lirno");
    ibus_component_add_engine(
        component, ibus_engine_desc_new(lirno::ime::kIBusEngineName, "Lirno",
                                        "Russian typed in Latin letters", "ru",
                                        "GPL-3.0-or-later", "", "", "us"));
    ibus_bus_register_component(bus, component);
  }
  ibus_main();
  g_object_unref(factory);
  g_object_unref(bus);
  return 0;
}
