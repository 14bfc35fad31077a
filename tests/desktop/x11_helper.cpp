// Another X11 client for the desktop tests, on the test's display:
//   x11_helper grab KEYSYM MODIFIERS  holds a key grab on the root window
//   x11_helper own SELECTION TEXT     owns PRIMARY or CLIPBOARD with the text
//   x11_helper manager                a clipboard manager: keeps the
//                                     clipboard when its owner hands it over
//   x11_helper focus                  a window of its own that has the
//                                     keyboard focus and takes key events
// Prints "ready" once it holds what it was asked for ("taken" when the grab
// belongs to someone else) and then serves until it is ended.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

xcb_connection_t* connection = nullptr;
xcb_window_t window = XCB_WINDOW_NONE;

xcb_atom_t Atom(const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name),
      nullptr);
  const xcb_atom_t atom =
      reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

void Say(const char* word) {
  std::printf("%s\n", word);
  std::fflush(stdout);
}

// Sends the requestor the answer to its conversion request.
void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = property;
  xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(connection);
}

// Answers a request for the text that this client holds: its targets, or
// the text as UTF-8.
void Serve(const xcb_selection_request_event_t& request,
           const std::string& text) {
  const xcb_atom_t utf8 = Atom("UTF8_STRING");
  const xcb_atom_t targets = Atom("TARGETS");
  const xcb_atom_t property =
      request.property != XCB_ATOM_NONE ? request.property : request.target;
  if (request.target == targets) {
    const xcb_atom_t offered[] = {targets, utf8, XCB_ATOM_STRING};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                        property, XCB_ATOM_ATOM, 32, 3, offered);
  } else if (request.target == utf8 || request.target == XCB_ATOM_STRING) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                        property, request.target, 8, uint32_t(text.size()),
                        text.data());
  } else {
    Notify(request, XCB_ATOM_NONE);
    return;
  }
  Notify(request, property);
}

// Takes the clipboard's text from its owner as the text to keep: converts
// it to UTF-8 into a property of our window and reads it back.
std::string Fetch(xcb_atom_t clipboard) {
  const xcb_atom_t into = Atom("LIRNO_TEST_SAVED");
  xcb_convert_selection(connection, window, clipboard, Atom("UTF8_STRING"),
                        into, XCB_CURRENT_TIME);
  xcb_flush(connection);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    const bool done = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
    const xcb_atom_t got =
        done ? reinterpret_cast<xcb_selection_notify_event_t*>(event)->property
             : xcb_atom_t(XCB_ATOM_NONE);
    std::free(event);
    if (!done) continue;
    if (got == XCB_ATOM_NONE) return std::string();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 1, window, into, XCB_GET_PROPERTY_TYPE_ANY,
                         0, 1 << 20),
        nullptr);
    std::string text;
    if (reply != nullptr) {
      text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                  size_t(xcb_get_property_value_length(reply)));
      std::free(reply);
    }
    return text;
  }
  return std::string();
}

// Serves the selection's text; as a manager, takes over the clipboard when
// its owner asks to SAVE_TARGETS.
int ServeSelections(xcb_atom_t selection, std::string text, bool manager) {
  const xcb_atom_t clipboard = Atom("CLIPBOARD");
  const xcb_atom_t saveTargets = Atom("SAVE_TARGETS");
  xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
  xcb_flush(connection);
  Say("ready");
  bool keeping = false;  // A manager owns CLIPBOARD once it took it over.
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
      const auto request =
          *reinterpret_cast<xcb_selection_request_event_t*>(event);
      if (manager && request.selection == selection &&
          request.target == saveTargets) {
        text = Fetch(clipboard);
        xcb_set_selection_owner(connection, window, clipboard,
                                XCB_CURRENT_TIME);
        keeping = true;
        // SAVE_TARGETS is a side effect: its property is empty, of type NULL.
        if (request.property != XCB_ATOM_NONE) {
          xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                              request.requestor, request.property, Atom("NULL"),
                              32, 0, nullptr);
        }
        Notify(request, request.property);
      } else if (!manager || (keeping && request.selection == clipboard)) {
        Serve(request, text);
      } else {
        Notify(request, XCB_ATOM_NONE);
      }
    }
    std::free(event);
  }
  return 0;
}

int Grab(unsigned long keysym, unsigned long modifiers) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      connection,
      xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)),
      nullptr);
  if (mapping == nullptr) return 1;
  const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
  xcb_keycode_t keycode = 0;
  for (int i = 0; i < count && keycode == 0; ++i) {
    if (keysyms[i * mapping->keysyms_per_keycode] == keysym) {
      keycode = xcb_keycode_t(setup->min_keycode + i);
    }
  }
  std::free(mapping);
  if (keycode == 0) return 1;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  xcb_generic_error_t* error = xcb_request_check(
      connection,
      xcb_grab_key_checked(connection, 1, screen->root, uint16_t(modifiers),
                           keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  Say(error == nullptr ? "ready" : "taken");
  std::free(error);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    std::free(event);
  }
  return 0;
}

}  // namespace

// Maps a window that takes key events and gives it the keyboard focus once
// it shows; then takes events until it is ended.
int HoldFocus(const xcb_screen_t* screen) {
  const xcb_window_t shown = xcb_generate_id(connection);
  const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS |
                          XCB_EVENT_MASK_KEY_RELEASE;
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, shown, screen->root, 0, 0,
                    200, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  xcb_map_window(connection, shown);
  xcb_flush(connection);
  bool focused = false;
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
    if (!focused && (event->response_type & 0x7f) == XCB_EXPOSE) {
      xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, shown,
                          XCB_CURRENT_TIME);
      xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(
          connection, xcb_get_input_focus(connection), nullptr);
      focused = reply != nullptr && reply->focus == shown;
      std::free(reply);
      if (focused) Say("ready");
    }
    std::free(event);
  }
  return 0;
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 1;
  const xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0,
                    0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  if (args.size() == 3 && args[0] == "grab") {
    return Grab(std::stoul(args[1], nullptr, 0),
                std::stoul(args[2], nullptr, 0));
  }
  if (args.size() == 3 && args[0] == "own") {
    return ServeSelections(Atom(args[1].c_str()), args[2], false);
  }
  if (args.size() == 1 && args[0] == "focus") return HoldFocus(screen);
  if (args.size() == 1 && args[0] == "manager") {
    return ServeSelections(Atom("CLIPBOARD_MANAGER"), std::string(), true);
  }
  std::fprintf(stderr, "usage: x11_helper grab|own|manager|focus ...\n");
  return 2;
}
