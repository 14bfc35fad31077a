// The IBus face of the input method: a GObject engine type over the engine
// core, one instance for each input context.
#pragma once

#include <ibus.h>

#include "ime/config/engine_config.h"
#include "ime/core/engine.h"

namespace lirno::ime {

// The engine's name in the component ("ibus engine lirno").
inline constexpr char kIBusEngineName[] = "lirno";
// The component's bus name.
inline constexpr char kIBusComponentName[] = "org.freedesktop.IBus.Lirno";

// Registers the engine type; every instance reads with the settings' reader
// and switches, as the settings file has them when a key comes. The
// settings must outlive the instances.
GType RegisterIBusEngine(LiveSettings& settings);

}  // namespace lirno::ime
