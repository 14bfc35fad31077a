// The IBus engine end to end: an input context of ibus-daemon, typed key
// by key like a text field that offers its surrounding text.
#include <gtest/gtest.h>
#include <ibus.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/utf8.h"
#include "tests/ime/framework_typing.h"
#include "tests/support/test_text.h"

namespace {

using lirno::test::U32;
using lirno::test::U8;

// A text field over one input context of the daemon.
class IBusField {
 public:
  // Handlers are connected before focus and the choice of engine, so the engine's first signals
  // already reach the field. Whether the engine then runs is not checked here: call Ready() before
  // typing.
  explicit IBusField(IBusBus* bus) {
    m_context = ibus_bus_create_input_context(bus, "lirno-test");
    ibus_input_context_set_capabilities(
        m_context, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS |
                       IBUS_CAP_LOOKUP_TABLE | IBUS_CAP_SURROUNDING_TEXT);
    g_signal_connect(m_context, "commit-text", G_CALLBACK(OnCommit), this);
    g_signal_connect(m_context, "delete-surrounding-text", G_CALLBACK(OnDelete),
                     this);
    g_signal_connect(m_context, "update-lookup-table", G_CALLBACK(OnTable),
                     this);
    g_signal_connect(m_context, "hide-lookup-table", G_CALLBACK(OnHideTable),
                     this);
    g_signal_connect(m_context, "update-preedit-text", G_CALLBACK(OnPreedit),
                     this);
    g_signal_connect(m_context, "hide-preedit-text", G_CALLBACK(OnHidePreedit),
                     this);
    ibus_input_context_focus_in(m_context);
    ibus_input_context_set_engine(m_context, "lirno");
  }
  ~IBusField() {
    ibus_input_context_focus_out(m_context);
    // Signals still queued run here, while the members their handlers write to still exist.
    Drain();
    g_object_unref(m_context);
  }

  // Whether the daemon runs the engine for the context within 10 s.
  bool Ready() {
    for (int i = 0; i < 100; ++i) {
      Drain();
      IBusEngineDesc* desc = ibus_input_context_get_engine(m_context);
      if (desc != nullptr &&
          g_strcmp0(ibus_engine_desc_get_name(desc), "lirno") == 0) {
        // The engine reads keys once a letter shows in the preedit; the
        // Backspace after it leaves the field empty.
        SendSurrounding();
        // The result is dropped, so a letter the engine does not take yet is not put into m_text,
        // and the next round can try again with the field still empty.
        ibus_input_context_process_key_event(m_context, IBUS_KEY_a, 0, 0);
        Drain();
        // This а is Cyrillic: the Latin key must come back as a read letter, which proves more
        // than the engine's name does.
        if (m_preedit == "а") {
          ibus_input_context_process_key_event(m_context, IBUS_KEY_BackSpace, 0,
                                               0);
          Drain();
          return m_preedit.empty();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  void Set(std::u32string text) {
    m_text = std::move(text);
    m_cursor = m_text.size();
    SendSurrounding();
    Drain();
  }

  // Types the text key by key; "\b" is Backspace, "\t" Tab, "\x1b"
  // Escape and "\x14" Ctrl+Shift+T.
  void Type(std::u32string_view typed) {
    for (char32_t c : typed) {
      guint keyval = ibus_unicode_to_keyval(c);
      guint state = (c >= U'A' && c <= U'Z') ? IBUS_SHIFT_MASK : 0;
      switch (c) {
        case U'\b':
          keyval = IBUS_KEY_BackSpace;
          break;
        case U'\t':
          keyval = IBUS_KEY_Tab;
          break;
        case U'\x1b':
          keyval = IBUS_KEY_Escape;
          break;
        case U'\x14':
          keyval = IBUS_KEY_T;
          state = IBUS_SHIFT_MASK | IBUS_CONTROL_MASK;
          break;
      }
      const bool handled =
          ibus_input_context_process_key_event(m_context, keyval, 0, state);
      // Commits and deletions must reach m_text before the fallback below, or an unhandled space
      // would go in ahead of the word it ended.
      Drain();
      // Backspace at cursor 0 does nothing; Tab, Escape and Ctrl+Shift+T lie below 0x20 and are
      // not inserted even when unhandled.
      if (!handled && c == U'\b' && m_cursor > 0) {
        m_text.erase(--m_cursor, 1);
        SendSurrounding();
      } else if (!handled && c >= 0x20 && (state & IBUS_CONTROL_MASK) == 0) {
        Insert(std::u32string(1, c));
      }
      // The release repeats the keyval and state with the release mask added. Its result is
      // ignored, since the field's own editing belongs to the press.
      ibus_input_context_process_key_event(m_context, keyval, 0,
                                           state | IBUS_RELEASE_MASK);
      Drain();
    }
  }

  std::string Text() const { return U8(m_text); }
  bool TableShown() const { return m_table; }

 private:
  void Drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  // Cursor and anchor are the same, meaning no selection, and count code points rather than UTF-8
  // bytes: after день both are 4, not 8.
  void SendSurrounding() {
    std::string utf8;
    lirno::EncodeUtf8(m_text, utf8);
    ibus_input_context_set_surrounding_text(
        m_context, ibus_text_new_from_string(utf8.c_str()),
        static_cast<guint>(m_cursor), static_cast<guint>(m_cursor));
  }
  void Insert(std::u32string_view piece) {
    m_text.insert(m_cursor, piece);
    m_cursor += piece.size();
    SendSurrounding();
  }
  static void OnCommit(IBusInputContext*, IBusText* text, gpointer data) {
    static_cast<IBusField*>(data)->Insert(U32(ibus_text_get_text(text)));
  }
  static void OnDelete(IBusInputContext*, gint offset, guint count,
                       gpointer data) {
    auto* self = static_cast<IBusField*>(data);
    // The offset is relative to the cursor. In skazhi ghbdtn the cursor is at 13; offset -6 with
    // count 6 gives from = 7, which removes the last word and leaves the cursor after the space.
    const std::size_t from = self->m_cursor + offset;
    self->m_text.erase(from, count);
    self->m_cursor = from;
    self->SendSurrounding();
  }
  static void OnTable(IBusInputContext*, IBusLookupTable*, gboolean visible,
                      gpointer data) {
    // An update can also hide the table, so the flag follows visible and not the mere arrival of
    // the signal.
    static_cast<IBusField*>(data)->m_table = visible;
  }
  static void OnHideTable(IBusInputContext*, gpointer data) {
    static_cast<IBusField*>(data)->m_table = false;
  }
  static void OnPreedit(IBusInputContext*, IBusText* text, guint,
                        gboolean visible, gpointer data) {
    // A hidden preedit counts as empty, whatever text comes with it; Ready() relies on that for
    // its last check.
    static_cast<IBusField*>(data)->m_preedit =
        visible ? ibus_text_get_text(text) : "";
  }
  static void OnHidePreedit(IBusInputContext*, gpointer data) {
    static_cast<IBusField*>(data)->m_preedit.clear();
  }

  IBusInputContext* m_context = nullptr;
  std::u32string m_text;
  std::size_t m_cursor = 0;
  bool m_table = false;
  std::string m_preedit;
};

class IBusTyping : public testing::Test {
 protected:
  // Runs once for the suite, and the one bus object serves all its tests. ibus_init() comes first
  // because it registers the types that IBus objects need.
  static void SetUpTestSuite() {
    ibus_init();
    s_bus = ibus_bus_new();
  }
  void SetUp() override {
    ASSERT_TRUE(ibus_bus_is_connected(s_bus)) << "no ibus-daemon";
  }
  static IBusBus* s_bus;
};
IBusBus* IBusTyping::s_bus = nullptr;

TEST_F(IBusTyping, TypedWordsAreCommittedAsRead) {
  lirno::test::ExpectTypedRows(
      [&] { return std::make_unique<IBusField>(s_bus); });
}

// Two fields: den, Tab and 2 must open and close the table and leave den; then Ctrl+Shift+T must
// turn skazhi ghbdtn into skazhi привет, which needs the surrounding text sent by Set().
TEST_F(IBusTyping, CandidatesAndConvertInPlace) {
  lirno::test::ExpectCandidatesAndConvertInPlace(
      [&] { return std::make_unique<IBusField>(s_bus); });
}

// Fifty times den comes first; then ves mir must end as весь мир, and one Backspace must turn that
// into вес мир.
TEST_F(IBusTyping, NextWordRereadsTheOneBefore) {
  lirno::test::ExpectNextWordRereadsTheOneBefore(
      [&] { return std::make_unique<IBusField>(s_bus); });
}

TEST_F(IBusTyping, SettingsAreTakenUpWhileRunning) {
  lirno::test::ExpectSettingsTakenUpWhileRunning(
      [&] { return std::make_unique<IBusField>(s_bus); });
}

}  // namespace
