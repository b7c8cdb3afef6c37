<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>AlertPanel</name>
    <message>
        <source>Show this warning again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the help page about this message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Bert</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BundleInfo</name>
    <message>
        <source>The file “%1” holds no dictionary.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Candle</name>
    <message>
        <source>Tidewick\ Client.app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The crontab could not be read. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The crontab could not be removed. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The crontab could not be written. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application&apos;s folder &quot;%1&quot; holds a line break, which a crontab line cannot hold. Move the application to a folder without one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file&apos;s name holds a line break, which a crontab line cannot hold. Choose another log file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt;/dev/null 2&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> &gt;/dev/null 2&gt;&amp;1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The custom schedule holds a line break, so nothing was written into the crontab. A schedule is one line of five fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The custom schedule &quot;%1&quot; is not five fields (minute, hour, day of the month, month, day of the week), so nothing was written into the crontab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file&apos;s folder &quot;%1&quot; does not exist and could not be made, so the checks will run without a log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file &quot;%1&quot; cannot be written, so the checks will run without a log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no standard schedule number %1, so nothing was written into the crontab.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckNow</name>
    <message>
        <source>Save the changes to the folder list before checking?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check works on the saved folder list. Save saves your changes and starts the check; Cancel leaves them unsaved and checks nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no folder to check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a folder with File ▸ Add Folder… first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking your folders…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it found shows after the next save.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking client said: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Last Check… can put back what it removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check has finished: nothing was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check has finished: 1 item was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check has finished: %1 items were removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check was stopped before its end; what it did is recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check did not run: another check kept the folder settings busy. Nothing was changed; try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check could not read or write the folder settings; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check removed items but could not record what it found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking client stopped unexpectedly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check ended with an unexpected error (code %1).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CheckRun</name>
    <message>
        <source>Checked %1 (dry run): would remove %2 of %3 items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked %1: removed %2 of %3 items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, left %1 alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It cannot be read any more (%1), so what the check found was not stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no folder database at %1; nothing was checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another check or the application is using the folder database; waiting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder database %1 cannot be read: %2 Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be found at %2; it was not checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 was checked today already; it is checked once a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> It was not checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 asks before its items are removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not confirmed: the %1 items of %2 that meet its rules were left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 asks before its items are removed, and this program cannot ask; the %2 items that meet its rules were left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick is saving the folder database; waiting to store what was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder database %1 could not be written: %2 What was done is listed in the journal %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no folder database at %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientRun</name>
    <message>
        <source>%1: no desktop session; checking without showing progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the desktop session (%2) could not be reached; checking without showing progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: another check, or Tidewick saving, is using the folder database; waiting up to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: stopped while waiting for the folder database; nothing was done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the folder database was still in use after %2; nothing was done. The next check will try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: dry run of the folders in %2; nothing will be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: checking the folders in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Tidewick is saving the folder database; waiting to store what was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the check could not run: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folders checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>item skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>items skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: dry run %2 %3, %4 to remove, %5; nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>finished:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: check %2 %3, %4 removed, %5.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: what the check found was not recorded: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: putting back the items of the last check (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: nothing was put back: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 put back.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Say what would happen to each item; change nothing (not even
the database).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use this folder database instead of
~/Library/Application Support/Tidewick/Tidewick.data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FILE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the items of the last check back where they were, from the
journal beside the database. Nothing is overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While another check (or Tidewick, saving) uses the database,
wait this long for it before giving up (default: %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SECONDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show this text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--database needs the path of a database file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--wait needs a number of seconds (0 or more).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;; --help lists the options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes no value; --help lists the options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be combined with other arguments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;; --help lists the options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--database can be given only once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--wait can be given only once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--restore-last cannot be combined with --dry-run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When a desktop session is reachable, a small window shows the progress, with a
Cancel button, and folders set to ask first are listed for you to confirm.
Without a session it works like Mirefall: nothing that needs confirmation is done.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It shows no window: folders set to ask before acting are left alone, and the
log says so.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 [--dry-run] [--database FILE] [--wait SECONDS]
       %1 --restore-last [--database FILE]

Checks Tidewick&apos;s watched folders and applies their rules. cron starts it without
arguments; the options are for running it by hand.
%2
Options:
%3
Every action and a summary per folder go to standard error, one timestamped line
each; the crontab line appends them to the log file. Nothing goes to standard output.
Two checks never work at the same time: a second one waits for the first, and gives
up after the wait (a dry run reads only, and does not wait).

Exit codes:
  0  The check (or the restore) ran to its end.
  1  The check or the restore could not run: the database or its journal could not
     be read or written. The log says why; nothing was changed.
  2  The command line was wrong.
  3  The check was stopped (Cancel, or a signal such as Ctrl-C) after the item at
     hand; what was done until then is recorded.
  4  Another check kept the database longer than the wait; nothing was done.
  5  Items were removed, but what the check found could not be stored in the
     database (a full disk, say). The log says why; --restore-last can still put
     the items back.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfirmQuestion</name>
    <message>
        <source>“%1” from “%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items from “%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 for good?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 into “%2”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to the Trash?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Act on %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder is set to ask first. Deleted items cannot be put back. With No, the items stay where they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder is set to ask first. With No, the items stay where they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>The file holds no folder list: its root object is not an array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder list holds something other than folders.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DatabaseLock</name>
    <message>
        <source>The lock file “%1” cannot be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder database cannot be locked: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another check or the application is using the folder database; nothing was done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another check is running; nothing was done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped while waiting for the folder database.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Desktop notifications cannot be shown because there is no session message bus (D-Bus).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop notification service gave an answer of the wrong kind to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No desktop notification service is running on the session bus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop notification service did not answer within %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop notification service refused %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopSession</name>
    <message>
        <source>Wayland display %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>display %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>platform %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no display</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Duck</name>
    <message>
        <source>Tidewick does not watch the folder &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is one of the system&apos;s own folders. Tidewick never checks them, whatever the rules say.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to watch your home folder?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to watch the folder &apos;%1&apos;, which holds your home folder?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A rule that matches more than you meant could move or delete a great many of your files. A folder inside it, such as Downloads, is usually what you want.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are trying to add the folder &apos;%1&apos; for which you have no access permissions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick can only operate on folders that you own or folders which you are allowed to change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to remove the folder &apos;%1&apos; from the list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NB. This will only affect Tidewick&apos;s folder list; the corresponding folder on your disk will not be affected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved To...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You do not have write access for folder &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick can only move files to a folder for which you have the permission to create new files. Try selecting a folder that you own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Dunsgrove</name>
    <message>
        <source>A folder database exists already, so nothing was imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import marker “%1” cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Imported %n folder(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FieldChecks</name>
    <message>
        <source>Please enter a valid number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For minutes, enter a single number in the range from 0 to 59.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For hours, enter a single number in the range from 0 to 23.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For days, enter a single number in the range from 1 to 31.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a single positive number or zero.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a single number in the range from 1 to 14 (one day to two weeks).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder - it is a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must specify an existing folder. Use may use the &quot;Select Folder&quot; button to navigate to a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must specify an existing folder. Use may use the &quot;Select Folder&quot; button to navigate to a folder, or you can create a new folder now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not have the required access rights to create a folder here. Please investigate in your file manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileDialogChooser</name>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watch your Trash folder, to empty it of old items.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindingsPane</name>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items found by the last check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the last check found in the folder; press Enter on an item to show it in your file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the folder of the selected item in your file manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Folder</name>
    <message>
        <source>HH:mm &apos;on&apos; dddd, dd MMMM yyyy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or if </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing inside the %@ folder will be removed, because none of its rules is switched on.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items inside the %@ folder will be removed if %@.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder was last checked at %@, at which point Tidewick removed %d of %d items.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time of the last check is unknown; Tidewick then removed %d of %d items.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder is new; Tidewick has not yet checked its contents.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved To </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%d items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A folder&apos;s path is a %1, not a text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderActions</name>
    <message>
        <source>is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be written to (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 has no “Moved To” folder; nothing was moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The “Moved To” folder %1 of %2 %3; nothing was moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dated folder %1 cannot be made (%2); nothing was moved from %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dated folder %1 %2; nothing was moved from %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped %1: it is no longer there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped %1: it cannot be read (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped %1: it was replaced by another item during the check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped %1: it was modified during the check.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would move %1 to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would delete %1 for good.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would move %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Nothing more is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be deleted: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be moved to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The remaining items were left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Trash information %1 could not be removed: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved %1 to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved %1 to the Trash as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted %1 for good.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Parts of it changed during the move and stayed at the old place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 has an unknown action (%2); its items were left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped %1: it is in the “Moved To” folder already.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderCheck</name>
    <message>
        <source>The folder %1 is one of the system&apos;s own folders, which Tidewick never checks whatever the rules say.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 looks like a download in progress; it was left alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is in the Trash already; it was left alone.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderEditor</name>
    <message>
        <source>Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview Next Check...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderInfoWindow</name>
    <message>
        <source>Folder Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any one of its rules is met</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all of its rules are met</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move them to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete them immediately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move them into a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type a folder&apos;s path or select one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A path starting with &quot;~/&quot; is in your home folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put them into a folder named by the date of the check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask me before anything is done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look at the files inside subfolders too</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A pause between items keeps a slow disk or a network folder responsive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether all of the folder&apos;s rules must hold, or any one of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What happens to the items the rules hold for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder items are moved into; a path starting with &quot;~/&quot; is in your home folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder items are moved into</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each check&apos;s items go into a folder of their own, named by the date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check lists what it would do and asks before doing it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items in subfolders at any depth are checked, not only the folder&apos;s own items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Act on an item when:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What happens to items:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved To:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause between items:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder is selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a folder in Tidewick&apos;s folder list to see and change its settings here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Information</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderTableModel</name>
    <message>
        <source>Check %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only folders that are on are checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FoldersPage</name>
    <message>
        <source>No folders are watched yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a folder with the + button below the list, or drop one from your file manager onto the list. Each watched folder is described here in words, with its rules and what the last check found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watched folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folders Tidewick keeps tidy. Select one to see its rules below; the check box turns a folder&apos;s checks on or off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a folder to watch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the selected folder from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Folder Commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Folder menu here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change what happens to the selected folder&apos;s items, see what the last check found, and preview the next check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the selected folder is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What Tidewick does with the selected folder, in words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the folder&apos;s items are moved to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double-click a rule to change it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rules of the selected folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a rule and press Enter or the Edit button to change it; the check box turns it on or off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a rule to the selected folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the selected rule (a folder keeps at least one)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Rule Commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Rule menu here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the selected rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List what the next check would do with this folder&apos;s items, without changing anything</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a folder to see its rules.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go back to the page shown before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go forward again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the help&apos;s first page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the pages that hold every word typed; Enter opens the first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page %1 is missing from the help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser is set up on this desktop to open %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The help cannot open %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 – Tidewick Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No page holds “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 page found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 pages found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Importer</name>
    <message numerus="yes">
        <source>The importer did not finish within %n second(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The importer “%1” is missing from the application or cannot be run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The importer “%1” could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ItemTableModel</name>
    <message>
        <source>Tidewick has not checked this folder yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>The journal %1 cannot be written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The journal %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The journal %1 is damaged at line %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a journal of this program.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeptEdits</name>
    <message>
        <source>The folder “%1” cannot be created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Kong</name>
    <message>
        <source>Tidewick could not take its schedule out of the cron table.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While Tidewick is open, the checking client may still be started on its schedule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cron specification must have five words.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your current setting uses %1 words. You need five items, separated by spaces, to specify: minutes, hours, days, months, and day of the week, respectively.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None of the %1 messages are suppressed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right now, all %1 messages are suppressed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently, 1 of %1 messages is suppressed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Currently, %1 of %2 messages are suppressed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file does not exist yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It will be created the next time Tidewick checks your folders.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sigh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open your text application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot be launched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bummer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Default Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No write permission to file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file may be locked or owned by a different user. Please select a different file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No write permission to create file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder may be locked or owned by a different user. Please choose a different location.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to revert to the saved folder list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your changes will be lost if you revert to the saved folder list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revert</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Launch</name>
    <message>
        <source>Unable to create Tidewick folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your &quot;Application Support&quot; folder inside your &quot;Library&quot; folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to save the folder settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to read the folder settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A check of your folders is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking client is storing what it found in the folder settings, so Tidewick cannot save just now. This usually takes a moment only. Wait tries again; Cancel leaves your changes unsaved, and you can save them later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking client is storing what it found in the folder settings, so Tidewick cannot read them just now. This usually takes a moment only. Wait tries again; Cancel leaves your folder list as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder list was saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The earlier folder settings file, which Tidewick could not read, was kept as “%1” in the same folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder settings file “%1” could not be read when Tidewick started, and it could not be kept aside under another name (%2), so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to import the previous folder settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing will populate your database with the settings from the previous version of Tidewick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous folder settings were not imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick goes on without them and offers the import again at the next launch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to remove the previous folder settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous folder setting files would be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file “%1” was left as it is. Tidewick starts with an empty folder list; when you save, the unreadable file is first kept aside under a new name in the same folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your folder list was left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination folder &apos;%1&apos; is inaccessible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You should the edit the record for the folder &apos;%1&apos; which is using this folder as a destination.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bummer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application has been moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder checking can be done if the Tidewick application was moved to a different place on your hard drive. This will be corrected when you quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved changes from the last session could not be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file that held them was moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to restore the unsaved changes to the folder list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick had to close on %1 (the desktop session ended) while the folder list had changes that were not saved. Restore puts the changed list back so that you can check it and save it; Discard moves the kept changes to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Leftovers</name>
    <message>
        <source>Removed the Trash information %1 that a stopped check wrote for %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The complete copy of %1 that a stopped check made is at %2; the item itself is gone, so the copy was left there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unfinished copy of %1 that a stopped check made is at %2; the item itself is gone, so the copy was left there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unfinished copy %1 of %2 could not be removed: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed the %1 copy %2 that a stopped check made of %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogFileDialog</name>
    <message>
        <source>Choose the Log File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log File:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checks every enabled folder now, showing the progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>While this is on, cron checks your folders after you quit Tidewick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The watched folders, the schedule and the options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your folders are checked on schedule while Tidewick is not open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking is off: no folder is checked until you turn it on and quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Tidewick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Tidewick %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Keeps your folders tidy: watched folders with rules, checked on a schedule by cron.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindowMenus</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Revert to Saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preview Next Check...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in &amp;File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Rule...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Rule...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check &amp;Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore Last Check...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick &amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick &amp;Home Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Us &amp;E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Tidewick</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyTV</name>
    <message>
        <source>No folders yet.
Click + below or drop a folder here from your file manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsPage</name>
    <message>
        <source>Show the checking client&apos;s progress in a window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write what the checking client does to a log file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify me when the schedule is handed to cron or taken back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for a newer version when Tidewick starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show all warnings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A window shows each check&apos;s progress and lets you stop it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking client writes a line for everything it does</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the checking client writes its log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A desktop notification says when cron takes over the checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick asks its home page whether a newer version exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show again the warnings you asked not to see</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose where the checking client writes its log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the log file in your text editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewModel</name>
    <message>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List what the next check would do now, changing nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the entries the preview could not look at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries the preview could not look at, and downloads left alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items the next check would act on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each item, what would happen to it, and why</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the next check would do with this folder&apos;s items now. Nothing is changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking through %1 items...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped after looking through %1 items; the rows found so far are shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing in this folder meets its rules now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next check would act on 1 item of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next check would act on %1 items of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 notes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewReason</name>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unchanged at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not modified for less than %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not modified for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name does not contain &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name contains &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name does not start with &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name starts with &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name does not end with &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name ends with &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name is not &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name is &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing (no “Moved To” folder is set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing (unknown action)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the folder list…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Quit</name>
    <message>
        <source>Tidewick is not enabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None of the folders will be scanned and no files will be touched until you turn on &quot;Enable&quot; and then quit Tidewick.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>on your own schedule (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>according to schedule number %1, which this version of Tidewick does not know</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checking process is scheduled through the built-in cron daemon, i.e. a standard UNIX background process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NB. The current schedule is to check your folders %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding Tidewick to the cron table.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick could not add its schedule to the cron table.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your folders will not be checked until this is put right. Open Tidewick again, correct the schedule and quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your folders will be checked without a log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Tidewick again and choose a log file in a folder you can write to, or switch the log off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder list is empty - Tidewick will be disabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can re-enable Tidewick via the &quot;Enable&quot; option at the bottom of the main window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QuitSheetDialog</name>
    <message>
        <source>Do you want to save the changes you made to the folder list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save and Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Regie</name>
    <message>
        <source>No connection could be established.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your network settings and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bummer!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connection could be established. Please check your network settings and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redirected to an address that is not safe to follow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The latest version is %1; you are currently using version %2. The new version is available for download now (%3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No new version is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sigh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read update information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The XML file may be missing or incorrectly formatted. If this problem persist, please be so kind and notify the developers (Help &gt; Send Us E-mail).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download address cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update information names “%1”, which is not a web address. Tidewick opens only http and https addresses.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RegistryImport</name>
    <message>
        <source>a rule of an unknown kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an age rule with an unknown unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a name rule with an unknown comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder entry %1 has no path and was left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” has an unknown action and was left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a rule that is not a dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” had %2, which was left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous folder settings are not a dictionary.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous folder settings were written by a version of Tidewick that this importer does not know.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder list of the previous folder settings is not a list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder entry %1 is not a dictionary and was left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous folder settings “%1” cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RestoreDialog</name>
    <message>
        <source>the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Last Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Was in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is now in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items the last check moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check the items to put back; Space checks or unchecks the selected one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What was put back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One line for each item: put back, put back under a new name, or why not</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the checked items back where they were</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record of the last check cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing to put back: no check has removed anything yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing to put back: the last check moved nothing to the Trash or to a “Moved To” folder that is still there to restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last check, on %1, moved these items. Choose the ones to put back where they were; an item whose name is taken there meanwhile comes back under a new name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was put back: a check of your folders is running. Try again when it has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was put back: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything you chose was put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing could be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 items were put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is back in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is back in %2 as “%3”, because its name was taken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” was put back already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” was deleted for good and cannot be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be put back: it is no longer in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be put back: another item has taken its place in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be put back: its folder %2 is gone and cannot be made again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” could not be put back: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” was being moved when the check stopped; look for it in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(It may be offered again: %1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Restorer</name>
    <message>
        <source>Put %1 back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put %1 back as %2, because its name is taken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was put back already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was deleted for good and cannot be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be put back: it is no longer at %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be put back: %2 is another item now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be put back: its folder cannot be made again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be put back: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was being moved to %2 when the check stopped; look for it there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A check is running; waiting for it to end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing to put back: no check has removed anything yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made the folder %1 again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Rule</name>
    <message>
        <source>%.*f minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.*f hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.*f days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.*f weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.*f months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.*f years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%.*f checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not modified for </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>they were not modified for </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>does not start with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>does not end with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ends with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name %@ &apos;%@&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>their name %@ &apos;%@&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RuleSheet</name>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use this rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Age</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>— no limit (always)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not modified for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 means Always, whatever the item&apos;s age.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counts the checks that found the item unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ends with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negate (is not, does not contain, ...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This kind of rule can&apos;t be edited here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only rules that are on take part in checks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether the rule looks at an item&apos;s age or at its name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How long an item must have been left unchanged; 0 means always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unit of time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unit of the time an item was not modified for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name comparison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How the item&apos;s name is compared with the text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text the item&apos;s name is compared with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rule holds for the items the comparison does not hold for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The rule in words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condition:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the rule as shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leave the rule as it was</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the text that item names are compared with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names never contain &quot;/&quot;: remove it from the text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RuleTableModel</name>
    <message>
        <source>Only rules that are on take part in checks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the rule %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Enter to change the rule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule of an unknown kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SchedulePage</name>
    <message>
        <source>On a standard schedule:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On my own cron schedule:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>minute hour day month weekday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After you quit Tidewick, cron starts the checking client on this schedule while &quot;Enable&quot; is on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minute of the hour the standard schedule starts at, 0 to 59</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hour of the day a daily or longer schedule starts at, 0 to 23</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>day of the month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The day of the month a monthly schedule starts on, 1 to 31</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How often cron starts the checking client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check on one of the standard schedules</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check on a schedule written as a crontab line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own cron schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Five fields separated by spaces: minute, hour, day of the month, month and day of the week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start from the Standard Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the five cron fields of the standard schedule chosen above into your own schedule, to change from there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Five fields separated by spaces: minute, hour, day of the month, month and day of the week, as in a crontab line (&quot;30 8 * * 1-5&quot; is 8:30 on weekdays).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The crontab line starts with %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file “%1” could not be read (%2). The default settings apply, and changes will not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it does not hold a list of settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file “%1” is damaged (%2). It was kept as “%3”, and the default settings apply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no free name was found beside it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file “%1” is damaged (%2), and no copy of it could be kept (%3). The default settings apply, and changes will not be saved so that the file stays as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings could not be saved because the settings file “%1” could not be read and is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings could not be saved because the folder “%1” could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateInfo</name>
    <message>
        <source>The update information is not a dictionary.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update information gives no download address.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A New Version of Tidewick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the download page in your web browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VChess</name>
    <message>
        <source>The schedule names in %1 are not a list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VLimit</name>
    <message>
        <source>A value of type %1 has no number to compare with the limit %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Wolf</name>
    <message>
        <source>Folders checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick checked your watched folders and tidied what their rules asked for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick removed items from your watched folders. Open Tidewick to see what was done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A watched folder could not be found and was left out of the check. Open Tidewick to find it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking scheduled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick handed your schedule to cron; your folders will be checked while Tidewick is not running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick took your schedule back from cron; your folders are not checked in the background while Tidewick is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notification texts could not be read. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notification texts are not a list of messages.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There are no notification texts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no notification number %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>check</name>
    <message>
        <source>every minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 5 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 10 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 15 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 30 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>once an hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 2 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 3 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 6 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>twice a day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>once a day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every other day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>once a week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every 2 weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>once a month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every minute, on every day of the month</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Keeps your folders tidy: watched folders with rules, checked on a schedule.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tidewick could not read your settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your settings could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
