#!/usr/bin/python3
# A GTK 3 window with one text field, for the input method's tests: it
# writes the field's text to FILE whenever it changes.
#   gtk_field.py FILE
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

out = sys.argv[1]


def changed(entry):
    with open(out + ".part", "w", encoding="utf-8") as f:
        f.write(entry.get_text())
    import os
    os.replace(out + ".part", out)


window = Gtk.Window(title="lirno-gtk-field")
entry = Gtk.Entry()
entry.connect("changed", changed)
window.add(entry)
window.connect("destroy", Gtk.main_quit)
window.show_all()
window.present()
Gtk.main()
