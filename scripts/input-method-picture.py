#!/usr/bin/python3
# Types into a GTK 3 field with xdotool, with Lirno as the input method
# (Fcitx 5 with its own candidate window), and saves a picture of the field
# with the preedit and the list of readings.
# Run by scripts/make-input-method-picture on a display of its own.
#   input-method-picture.py OUT.png
import subprocess
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

out = sys.argv[1]
window = Gtk.Window(title="Lirno input method")
window.set_default_size(720, 60)
window.move(40, 40)
entry = Gtk.Entry()
css = Gtk.CssProvider()
css.load_from_data(b"entry { font-size: 16pt; }")
Gtk.StyleContext.add_provider_for_screen(
    Gdk.Screen.get_default(), css, Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
window.add(entry)
window.show_all()


def shell(command):
    subprocess.run(command, shell=True, check=False)


def type_text():
    shell("xdotool search --sync --name '^Lirno input method$' "
          "windowactivate --sync windowfocus --sync")
    GLib.timeout_add(3000, type_words)
    return False


def type_words():
    # The engine has started: the keys go in no faster than it answers.
    shell("xdotool type --delay 80 'privet, kak dela? Vchera byl den'")
    shell("xdotool key Tab")
    GLib.timeout_add(1500, grab)
    return False


def grab():
    root = Gdk.get_default_root_window()
    x, y = window.get_position()
    picture = Gdk.pixbuf_get_from_window(root, x - 20, y - 20, 760, 150)
    picture.savev(out, "png", [], [])
    Gtk.main_quit()
    return False


GLib.timeout_add(2000, type_text)
Gtk.main()
