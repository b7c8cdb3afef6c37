#!/usr/bin/python3
# Drives the running Tidewick window through the accessibility bus, as a screen reader does:
# finds menu items by name, checks which are enabled, invokes them, fills the folder chooser and
# the rule sheet, saves, and reads the folder's description back.
#
#   add_folder_by_screen_reader.py FOLDER DATABASE
#
# FOLDER is added to the list; DATABASE is where the saved list must appear. Exits 0 when every
# step did what a user would expect, 1 with the failed step otherwise.
import os
import sys
import time

import pyatspi
from gi.repository import GLib

folder, database = sys.argv[1], sys.argv[2]
TIMEOUT = 20
DEFAULT_CALL_TIMEOUT = 25000


def dump(node, depth=0, out=None):
    """The accessible tree as a screen reader sees it, for a failure's report."""
    out = [] if out is None else out
    if node is None or depth > 14 or len(out) > 400:
        return out
    try:
        out.append(f"{'  ' * depth}{node.getRoleName()} \"{node.name}\"")
        for child in node:
            dump(child, depth + 1, out)
    except Exception as error:  # a node that vanished meanwhile
        out.append(f"{'  ' * depth}({error})")
    return out


def fail(message):
    print(f"FAIL: {message}", flush=True)
    tidewick = application()
    if tidewick is not None:
        print("The window as the accessibility bus shows it:")
        print("\n".join(dump(tidewick)), flush=True)
    sys.exit(1)


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is walked
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail(f"gave up waiting for {what}")


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Tidewick":
            return app
    return None


def descendant(root, role, name=None, test=None):
    def matches(node):
        if node is None or node.getRole() != role:
            return False
        if name is not None and node.name != name:
            return False
        return test is None or test(node)
    return pyatspi.findDescendant(root, matches, True)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def press(node, what):
    action = node.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    wanted = [index for index, name in enumerate(names) if name.lower() in ("press", "click", "activate")]
    # An item that opens a modal dialog answers only when the dialog closes, so the call is not
    # waited for long; the dialog is looked for instead.
    pyatspi.setTimeout(1500, 15000)
    try:
        action.doAction(wanted[0] if wanted else 0)
    except GLib.GError as error:
        if "Did not receive a reply" not in str(error):
            raise
    finally:
        pyatspi.setTimeout(DEFAULT_CALL_TIMEOUT, 15000)
    print(f"pressed {what}", flush=True)


def menu_item(app, name):
    return wait_for(f'the menu item "{name}"', lambda: descendant(app, pyatspi.ROLE_MENU_ITEM, name))


def window_with_title(app, title):
    def find():
        for window in app:
            if window is not None and window.name == title:
                return window
        return None
    return wait_for(f'the window "{title}"', find)


app = wait_for("Tidewick on the accessibility bus", application)
print("found Tidewick on the accessibility bus", flush=True)

# With no folder yet, a rule cannot be added and there is nothing to save.
add_folder = menu_item(app, "Add Folder...")
add_rule = menu_item(app, "Add Rule...")
save = menu_item(app, "Save")
if not enabled(add_folder):
    fail('"Add Folder..." is disabled in an empty list')
if enabled(add_rule) or enabled(save):
    fail('"Add Rule..." or "Save" is enabled before there is a folder')

# Add the folder through the folder chooser: its path typed into the name field, then Choose.
press(add_folder, "Add Folder...")
chooser = window_with_title(app, "Choose a Folder")
path_field = wait_for("the chooser's path field",
                      lambda: descendant(chooser, pyatspi.ROLE_TEXT, test=lambda n: n.name.startswith("Directory")))
path_field.queryEditableText().setTextContents(folder)
choose = wait_for('the "Choose" button',
                  lambda: descendant(chooser, pyatspi.ROLE_PUSH_BUTTON, "Choose", test=enabled))
press(choose, "Choose")
folder_name = os.path.basename(folder.rstrip("/"))
folders = wait_for("the folder table", lambda: descendant(app, pyatspi.ROLE_TABLE, "Watched folders"))
wait_for(f'the row "{folder_name}"',
         lambda: descendant(folders, pyatspi.ROLE_TABLE_CELL, folder_name))
wait_for('"Add Rule..." to be enabled', lambda: enabled(add_rule))
wait_for('"Save" to be enabled', lambda: enabled(save))
print(f"added {folder}", flush=True)

# A second rule: not modified for 45 (of the default unit, weeks).
press(add_rule, "Add Rule...")
sheet = window_with_title(app, "Rule")
age = wait_for("the age field", lambda: descendant(sheet, pyatspi.ROLE_SPIN_BUTTON, "Not modified for"))
age.queryValue().currentValue = 45.0
ok = wait_for('the "OK" button', lambda: descendant(sheet, pyatspi.ROLE_PUSH_BUTTON, "OK", test=enabled))
press(ok, "OK")
rules = wait_for("the rule table", lambda: descendant(app, pyatspi.ROLE_TABLE, "Rules of the selected folder"))
wait_for("two rules", lambda: len([cell for cell in pyatspi.findAllDescendants(
    rules, lambda n: n.getRole() == pyatspi.ROLE_TABLE_CELL and n.name.startswith("Use the rule "))]) == 2)
print("added a rule", flush=True)

# Save, then read the description the window shows.
press(save, "Save")
wait_for("the database file", lambda: os.path.exists(database))
wait_for('"Save" to be disabled again', lambda: not enabled(save))
description = wait_for("the folder's description", lambda: descendant(
    app, pyatspi.ROLE_LABEL, test=lambda n: "45 weeks" in n.name))
print(f"description: {description.name}", flush=True)
if "13 weeks" not in description.name:
    fail("the description does not name the first rule (13 weeks)")

# Quit from the menu: the alert about handing the schedule to cron is read and answered OK, and
# the runner checks that Tidewick then ends by itself.
press(menu_item(app, "Quit"), "Quit")
alert = window_with_title(app, "Adding Tidewick to the cron table.")
if not descendant(alert, pyatspi.ROLE_PUSH_BUTTON, "Help"):
    fail("the alert's help button has no name")
press(wait_for('the alert\'s "OK"', lambda: descendant(alert, pyatspi.ROLE_PUSH_BUTTON, "OK")), "OK")
print("PASS", flush=True)
