// The Fcitx 5 addon end to end: an input context of fcitx5's D-Bus
// frontend, typed key by key like a text field that offers its surrounding
// text.
#include <gio/gio.h>
#include <gtest/gtest.h>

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

constexpr char kService[] = "org.fcitx.Fcitx5";
constexpr char kContextInterface[] = "org.fcitx.Fcitx.InputContext1";
constexpr guint64 kPreedit = 1ull << 1;
constexpr guint64 kFormattedPreedit = 1ull << 4;
constexpr guint64 kSurroundingText = 1ull << 6;
// The capability constants are 1ull because bit 39 does not fit a 32-bit int; combined, they go
// out as D-Bus type t, an unsigned 64-bit number.
constexpr guint64 kClientSideInputPanel = 1ull << 39;
constexpr guint kShift = 1u << 0;
constexpr guint kControl = 1u << 2;

// A text field over one input context of fcitx5.
class FcitxField {
 public:
  // Asks for a context, then listens to its signals before capabilities, focus and surrounding
  // text go out, so that nothing sent in answer to those is missed. When no context comes back,
  // m_path stays empty: Ready() is false and the destructor has nothing to undo.
  explicit FcitxField(GDBusConnection* bus) : m_bus(bus) {
    GVariantBuilder info;
    g_variant_builder_init(&info, G_VARIANT_TYPE("a(ss)"));
    g_variant_builder_add(&info, "(ss)", "program", "lirno-test");
    GVariant* reply = Call("/org/freedesktop/portal/inputmethod",
                           "org.fcitx.Fcitx.InputMethod1", "CreateInputContext",
                           g_variant_new("(a(ss))", &info));
    if (reply == nullptr) return;
    const gchar* path = nullptr;
    // &o lends a pointer into the reply, so the path is copied to m_path before the reply is
    // released.
    g_variant_get(reply, "(&o@ay)", &path, nullptr);
    m_path = path;
    g_variant_unref(reply);
    // The object path narrows the subscription to this context's signals. The callback gets a bare
    // this, so the field must stay at one address until it unsubscribes.
    m_subscription = g_dbus_connection_signal_subscribe(
        m_bus, nullptr, kContextInterface, nullptr, m_path.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, OnSignal, this, nullptr);
    Context("SetCapability",
            g_variant_new("(t)", kPreedit | kFormattedPreedit |
                                     kSurroundingText | kClientSideInputPanel));
    Context("FocusIn", nullptr);
    SendSurrounding();
    Drain();
  }
  ~FcitxField() {
    if (m_path.empty()) return;
    Context("DestroyIC", nullptr);
    g_dbus_connection_signal_unsubscribe(m_bus, m_subscription);
  }

  bool Ready() const { return !m_path.empty(); }

  void Set(std::u32string text) {
    m_text = std::move(text);
    m_cursor = m_text.size();
    SendSurrounding();
  }

  // Types the text key by key; "\b" is Backspace, "\t" Tab, "\x1b"
  // Escape and "\x14" Ctrl+Shift+T.
  void Type(std::u32string_view typed) {
    for (char32_t c : typed) {
      // X keysyms equal the character code in Latin-1; above that they are 0x1000000 plus the code
      // point, so р (U+0440) becomes 0x1000440.
      guint keyval = c < 0x100 ? c : 0x1000000 + c;
      guint state = (c >= U'A' && c <= U'Z') ? kShift : 0;
      switch (c) {
        case U'\b':
          keyval = 0xff08;
          break;
        case U'\t':
          keyval = 0xff09;
          break;
        case U'\x1b':
          keyval = 0xff1b;
          break;
        case U'\x14':
          keyval = 'T';
          state = kShift | kControl;
          break;
      }
      // Key() has already applied the engine's commits and deletions when it returns, so a key the
      // engine leaves alone acts on the updated text: a space lands after the word just committed.
      // An unhandled Tab or Escape changes nothing.
      const bool handled = Key(keyval, state, false);
      if (!handled && c == U'\b' && m_cursor > 0) {
        m_text.erase(--m_cursor, 1);
        SendSurrounding();
      } else if (!handled && c >= 0x20 && (state & kControl) == 0) {
        Insert(std::u32string(1, c));
      }
      Key(keyval, state, true);
    }
  }

  std::string Text() const { return U8(m_text); }
  bool TableShown() const { return m_table; }

 private:
  // Blocks for up to 30 s. A failed call is recorded as a test failure without stopping the test,
  // and gives null. Otherwise the caller owns the reply and must release it.
  GVariant* Call(const std::string& path, const char* interface,
                 const char* method, GVariant* arguments) {
    // The first focus loads the addon, which waits for its dictionaries:
    // on a busy machine that may take seconds.
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        m_bus, kService, path.c_str(), interface, method, arguments, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 30000, nullptr, &error);
    if (error != nullptr) {
      ADD_FAILURE() << method << ": " << error->message;
      g_error_free(error);
    }
    return reply;
  }
  void Context(const char* method, GVariant* arguments) {
    if (GVariant* reply = Call(m_path, kContextInterface, method, arguments)) {
      g_variant_unref(reply);
    }
  }
  bool Key(guint keyval, guint state, bool release) {
    GVariant* reply = Call(m_path, kContextInterface, "ProcessKeyEvent",
                           g_variant_new("(uuubu)", keyval, 0u, state,
                                         release ? TRUE : FALSE, 0u));
    // g_variant_get writes a whole gboolean, which is an int, so a bool cannot take its place. It
    // stays FALSE on a failed call, and Type() then treats the key as unhandled.
    gboolean handled = FALSE;
    if (reply != nullptr) {
      g_variant_get(reply, "(b)", &handled);
      g_variant_unref(reply);
    }
    Drain();
    return handled;
  }
  // Signals that arrive during a synchronous call wait in the default main context until this loop
  // runs them. D-Bus keeps one sender's messages in order, so signals sent before a key's reply
  // are already here when Key() drains; later ones are not waited for.
  void Drain() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  void SendSurrounding() {
    std::string utf8;
    lirno::EncodeUtf8(m_text, utf8);
    Context("SetSurroundingText",
            g_variant_new("(suu)", utf8.c_str(), static_cast<guint>(m_cursor),
                          static_cast<guint>(m_cursor)));
  }
  void Insert(std::u32string_view piece) {
    m_text.insert(m_cursor, piece);
    m_cursor += piece.size();
    SendSurrounding();
  }
  static void OnSignal(GDBusConnection*, const gchar*, const gchar*,
                       const gchar*, const gchar* name, GVariant* parameters,
                       gpointer data) {
    auto* self = static_cast<FcitxField*>(data);
    if (g_strcmp0(name, "CommitString") == 0) {
      const gchar* text = nullptr;
      g_variant_get(parameters, "(&s)", &text);
      self->Insert(U32(text));
    } else if (g_strcmp0(name, "DeleteSurroundingText") == 0) {
      gint offset = 0;
      guint count = 0;
      g_variant_get(parameters, "(iu)", &offset, &count);
      // The offset counts from the cursor and is negative for text before it. With three letters
      // and a space, cursor 4, offset -4 and count 4, the unsigned sum wraps to 0 and the whole
      // text goes.
      const std::size_t from = self->m_cursor + offset;
      self->m_text.erase(from, count);
      self->m_cursor = from;
      self->SendSurrounding();
    } else if (g_strcmp0(name, "UpdateClientSideUI") == 0) {
      // Child 4 is the candidate list; an empty one means the table is gone. The child comes as a
      // new reference, hence the unref.
      GVariant* candidates = g_variant_get_child_value(parameters, 4);
      self->m_table = g_variant_n_children(candidates) > 0;
      g_variant_unref(candidates);
    }
  }

  // Borrowed from the fixture, so each field must be gone before TearDown().
  GDBusConnection* m_bus;
  std::string m_path;
  guint m_subscription = 0;
  std::u32string m_text;
  std::size_t m_cursor = 0;
  bool m_table = false;
};

class FcitxTyping : public testing::Test {
 protected:
  void SetUp() override {
    m_bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(m_bus, nullptr) << "no D-Bus session bus";
  }
  void TearDown() override { g_clear_object(&m_bus); }
  GDBusConnection* m_bus = nullptr;
};

TEST_F(FcitxTyping, TypedWordsAreCommittedAsRead) {
  lirno::test::ExpectTypedRows(
      [&] { return std::make_unique<FcitxField>(m_bus); });
}

TEST_F(FcitxTyping, CandidatesAndConvertInPlace) {
  lirno::test::ExpectCandidatesAndConvertInPlace(
      [&] { return std::make_unique<FcitxField>(m_bus); });
}

TEST_F(FcitxTyping, NextWordRereadsTheOneBefore) {
  lirno::test::ExpectNextWordRereadsTheOneBefore(
      [&] { return std::make_unique<FcitxField>(m_bus); });
}

// Two fields are made: one while the settings file turns layout fixing off, one after the file is
// removed. ghbdtn must give жбдтн in the first and привет in the second.
TEST_F(FcitxTyping, SettingsAreTakenUpWhileRunning) {
  lirno::test::ExpectSettingsTakenUpWhileRunning(
      [&] { return std::make_unique<FcitxField>(m_bus); });
}

}  // namespace
