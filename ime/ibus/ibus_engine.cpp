/*
 * Connects IBus to the engine core: IBus callbacks become calls on the core, and the core's
 * answers become deletions, commits, preedit text and a candidate list. Key presses, flushes and
 * candidate clicks all end in Perform, which applies a KeyResult and then redraws through Show.
 * The instances share one settings object through g_settings, and each remembers the generation it
 * last took, so Refresh can pass changed switches to the core before a key is read.
 * RegisterIBusEngine has to run before an instance is created, because lirno_engine_init
 * dereferences g_settings.
 */
#include "ime/ibus/ibus_engine.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/utf8.h"

namespace lirno::ime {
namespace {

LiveSettings* g_settings = nullptr;

constexpr char kEnabledProperty[] = "lirno-enabled";

struct LirnoEngine {
  // Must stay the first member: GObject treats a pointer to the instance as a pointer to its
  // parent, and Self casts it back.
  IBusEngine parent;
  Engine* core;
  IBusLookupTable* table;
  IBusPropList* properties;
  // Kept alive through `properties`: appending it there takes its floating reference, so Destroy
  // has no separate release for it.
  IBusProperty* enabled;
  std::uint64_t generation;  // of the settings the core has
};

struct LirnoEngineClass {
  IBusEngineClass parent;
};

// The macro also defines lirno_engine_get_type and lirno_engine_parent_class, and it expects
// functions named lirno_engine_init and lirno_engine_class_init, so these names cannot be changed
// on their own.
G_DEFINE_TYPE(LirnoEngine, lirno_engine, IBUS_TYPE_ENGINE)

LirnoEngine* Self(IBusEngine* engine) {
  return reinterpret_cast<LirnoEngine*>(engine);
}

// The new text has a floating reference, which the IBus call that receives it takes over; callers
// therefore do not unref it.
IBusText* Text(std::u32string_view text) {
  std::string utf8;
  EncodeUtf8(text, utf8);
  return ibus_text_new_from_string(utf8.c_str());
}

std::u32string Chars(const gchar* utf8) {
  std::u32string text;
  if (utf8 != nullptr) DecodeUtf8(utf8, text);
  return text;
}

// Shows the preedit and the list as the core has them.
void Show(LirnoEngine* self) {
  IBusEngine* engine = &self->parent;
  const std::u32string& preedit = self->core->Preedit();
  if (preedit.empty()) {
    ibus_engine_hide_preedit_text(engine);
  } else {
    IBusText* text = Text(preedit);
    // The range and the cursor count characters, not bytes, which is what the size of a UTF-32
    // string gives: five Cyrillic letters are underlined from 0 to 5 although they take ten bytes.
    ibus_text_append_attribute(text, IBUS_ATTR_TYPE_UNDERLINE,
                               IBUS_ATTR_UNDERLINE_SINGLE, 0,
                               static_cast<gint>(preedit.size()));
    // The core commits the word itself when the focus leaves.
    ibus_engine_update_preedit_text(engine, text,
                                    static_cast<guint>(preedit.size()), TRUE);
  }
  if (!self->core->CandidatesShown()) {
    ibus_engine_hide_lookup_table(engine);
    return;
  }
  ibus_lookup_table_clear(self->table);
  for (const std::u32string& candidate : self->core->Candidates()) {
    ibus_lookup_table_append_candidate(self->table, Text(candidate));
  }
  ibus_lookup_table_set_cursor_pos(
      self->table, static_cast<guint>(self->core->CandidateCursor()));
  ibus_engine_update_lookup_table(engine, self->table, TRUE);
}

void Perform(LirnoEngine* self, const KeyResult& result) {
  IBusEngine* engine = &self->parent;
  // The deletion comes before the commit because its offset is relative to the cursor, which the
  // committed text would move.
  if (result.deleteCount > 0) {
    ibus_engine_delete_surrounding_text(engine, result.deleteOffset,
                                        static_cast<guint>(result.deleteCount));
  }
  if (!result.commit.empty()) {
    ibus_engine_commit_text(engine, Text(result.commit));
  }
  Show(self);
}

void ShowEnabled(LirnoEngine* self) {
  ibus_property_set_state(self->enabled, self->core->Enabled()
                                             ? PROP_STATE_CHECKED
                                             : PROP_STATE_UNCHECKED);
  ibus_engine_update_property(&self->parent, self->enabled);
}

// The core takes the switches of the settings file as it is now.
void Refresh(LirnoEngine* self) {
  g_settings->Refresh();
  // An unchanged generation means the core already has these switches, so an ordinary key press
  // does not set them again.
  if (self->generation == g_settings->Generation()) return;
  self->core->SetSwitches(g_settings->Switches());
  self->generation = g_settings->Generation();
}

gboolean ProcessKeyEvent(IBusEngine* engine, guint keyval, guint /*keycode*/,
                         guint state) {
  LirnoEngine* self = Self(engine);
  // Releases are left to the application, and the core sees presses only.
  if (state & IBUS_RELEASE_MASK) return FALSE;
  Refresh(self);
  KeyEvent key;
  key.symbol = keyval;
  key.ch = ibus_keyval_to_unicode(keyval);
  // The core's flags are applied directly to IBus's state bits, so these four must keep the same
  // bit values as IBus's masks. Super is mapped by hand because it can arrive as either of two
  // bits.
  key.modifiers = state & (kShift | kLock | kControl | kAlt);
  if (state & (IBUS_SUPER_MASK | IBUS_MOD4_MASK)) key.modifiers |= kSuper;

  Surrounding surrounding;
  const bool offered =
      (engine->client_capabilities & IBUS_CAP_SURROUNDING_TEXT) != 0;
  if (offered) {
    IBusText* text = nullptr;
    guint cursor = 0;
    guint anchor = 0;
    ibus_engine_get_surrounding_text(engine, &text, &cursor, &anchor);
    surrounding.text = Chars(text ? ibus_text_get_text(text) : nullptr);
    surrounding.cursor = cursor;
    surrounding.anchor = anchor;
  }
  const bool wasEnabled = self->core->Enabled();
  // A null pointer tells the core that the client offers no surrounding text, which differs from
  // offering text that is empty.
  const KeyResult result =
      self->core->ProcessKey(key, offered ? &surrounding : nullptr);
  Perform(self, result);
  if (wasEnabled != self->core->Enabled()) ShowEnabled(self);
  return result.handled ? TRUE : FALSE;
}

void Flush(IBusEngine* engine) {
  LirnoEngine* self = Self(engine);
  Perform(self, self->core->Flush());
}

void FocusIn(IBusEngine* engine) {
  LirnoEngine* self = Self(engine);
  ibus_engine_register_properties(engine, self->properties);
}

void Enable(IBusEngine* engine) {
  // Asks the client to send its text around the cursor from now on.
  IBusText* text = nullptr;
  guint cursor = 0;
  guint anchor = 0;
  ibus_engine_get_surrounding_text(engine, &text, &cursor, &anchor);
}

void CandidateClicked(IBusEngine* engine, guint index, guint /*button*/,
                      guint /*state*/) {
  LirnoEngine* self = Self(engine);
  Perform(self, self->core->PickCandidate(index));
}

void PropertyActivate(IBusEngine* engine, const gchar* name, guint state) {
  LirnoEngine* self = Self(engine);
  if (g_strcmp0(name, kEnabledProperty) != 0) return;
  // Flushing first lets the core settle what it still holds under the old state, before SetEnabled
  // changes it.
  Perform(self, self->core->Flush());
  self->core->SetEnabled(state == PROP_STATE_CHECKED);
  ShowEnabled(self);
}

void Destroy(IBusObject* object) {
  LirnoEngine* self = reinterpret_cast<LirnoEngine*>(object);
  delete self->core;
  // Clearing the pointer makes a repeated destroy harmless, as g_clear_object does for the two
  // objects below.
  self->core = nullptr;
  g_clear_object(&self->table);
  g_clear_object(&self->properties);
  IBUS_OBJECT_CLASS(lirno_engine_parent_class)->destroy(object);
}

void lirno_engine_class_init(LirnoEngineClass* klass) {
  IBusEngineClass* engine = IBUS_ENGINE_CLASS(klass);
  engine->process_key_event = ProcessKeyEvent;
  engine->focus_in = FocusIn;
  engine->focus_out = Flush;
  engine->reset = Flush;
  engine->disable = Flush;
  engine->enable = Enable;
  engine->candidate_clicked = CandidateClicked;
  engine->property_activate = PropertyActivate;
  IBUS_OBJECT_CLASS(klass)->destroy = Destroy;
}

void lirno_engine_init(LirnoEngine* self) {
  self->core = new Engine(g_settings->Reader(), g_settings->Switches());
  self->generation = g_settings->Generation();
  self->table = ibus_lookup_table_new(9, 0, TRUE, TRUE);
  // Sinking the floating reference makes the instance an owner; otherwise the first IBus call
  // given the table could take and release it, while Show reuses the same table each time.
  g_object_ref_sink(self->table);
  self->properties = ibus_prop_list_new();
  g_object_ref_sink(self->properties);
  self->enabled =
      ibus_property_new(kEnabledProperty, PROP_TYPE_TOGGLE,
                        ibus_text_new_from_static_string("Lirno"), nullptr,
                        ibus_text_new_from_static_string(
                            "Read Latin letters as Russian (Shift+Space)"),
                        TRUE, TRUE, PROP_STATE_CHECKED, nullptr);
  ibus_prop_list_append(self->properties, self->enabled);
}

}  // namespace

GType RegisterIBusEngine(LiveSettings& settings) {
  g_settings = &settings;
  return lirno_engine_get_type();
}

}  // namespace lirno::ime
