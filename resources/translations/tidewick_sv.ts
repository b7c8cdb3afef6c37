<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE" sourcelanguage="en">
<context>
    <name>AlertPanel</name>
    <message>
        <source>Show this warning again</source>
        <translation>Visa den här varningen igen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hjälp</translation>
    </message>
    <message>
        <source>Open the help page about this message</source>
        <translation>Öppna hjälpsidan om det här meddelandet</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>the disk is full</source>
        <translation>disken är full</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>diskkvoten är förbrukad</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>disken är skrivskyddad</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>åtkomst nekad</translation>
    </message>
    <message>
        <source>its folder does not exist</source>
        <translation>dess mapp finns inte</translation>
    </message>
    <message>
        <source>the disk reported an input/output error</source>
        <translation>disken rapporterade ett in-/utmatningsfel</translation>
    </message>
    <message>
        <source>The file “%1” could not be %2: %3.</source>
        <extracomment>%2 is &quot;written&quot; or &quot;saved&quot;, %3 the reason.</extracomment>
        <translation>Filen ”%1” kunde inte %2: %3.</translation>
    </message>
    <message>
        <source>written</source>
        <translation>skrivas</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>sparas</translation>
    </message>
</context>
<context>
    <name>Bert</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
</context>
<context>
    <name>BinaryPlistReader</name>
    <message>
        <source>Object %1 refers to itself (a reference cycle).</source>
        <translation>Objekt %1 hänvisar till sig självt (en referenscykel).</translation>
    </message>
    <message>
        <source>The property list is damaged: a dictionary key (object %1) is not a string.</source>
        <translation>Egenskapslistan är skadad: en nyckel i en ordlista (objekt %1) är ingen sträng.</translation>
    </message>
</context>
<context>
    <name>BinaryPlistView</name>
    <message>
        <source>The binary property list has version “%1”, which is not supported.</source>
        <translation>Den binära egenskapslistan har version ”%1”, som inte stöds.</translation>
    </message>
    <message>
        <source>The file is not a binary property list.</source>
        <translation>Filen är ingen binär egenskapslista.</translation>
    </message>
    <message>
        <source>The property list is truncated: it is too short to hold any object and the trailer.</source>
        <translation>Egenskapslistan är avkortad: den är för kort för att rymma något objekt och avslutningen.</translation>
    </message>
    <message>
        <source>The property list&apos;s trailer is damaged: the offset size %1 is not between 1 and 8.</source>
        <translation>Egenskapslistans avslutning är skadad: positionsstorleken %1 ligger inte mellan 1 och 8.</translation>
    </message>
    <message>
        <source>The property list&apos;s trailer is damaged: the object reference size %1 is not between 1 and 8.</source>
        <translation>Egenskapslistans avslutning är skadad: storleken på objektreferenser, %1, ligger inte mellan 1 och 8.</translation>
    </message>
    <message>
        <source>The property list&apos;s trailer is damaged: it counts no objects.</source>
        <translation>Egenskapslistans avslutning är skadad: den anger inga objekt.</translation>
    </message>
    <message>
        <source>The property list&apos;s trailer is damaged: the top object %1 is out of range (the file has %2 objects).</source>
        <translation>Egenskapslistans avslutning är skadad: toppobjektet %1 ligger utanför intervallet (filen har %2 objekt).</translation>
    </message>
    <message>
        <source>The property list is truncated: the offset table lies outside the file.</source>
        <translation>Egenskapslistan är avkortad: positionstabellen ligger utanför filen.</translation>
    </message>
    <message>
        <source>The property list has more objects than can be read.</source>
        <translation>Egenskapslistan har fler objekt än som kan läsas.</translation>
    </message>
    <message>
        <source>The property list is damaged: object %1 has the offset %2, which lies outside the object area.</source>
        <translation>Egenskapslistan är skadad: objekt %1 har positionen %2, som ligger utanför objektområdet.</translation>
    </message>
    <message>
        <source>The property list is damaged: the length of object %1 is not a valid integer (marker 0x%2).</source>
        <translation>Egenskapslistan är skadad: längden på objekt %1 är inget giltigt heltal (markör 0x%2).</translation>
    </message>
    <message>
        <source>The property list is damaged: the text of object %1 holds half of a UTF-16 surrogate pair (0x%2 at character %3).</source>
        <translation>Egenskapslistan är skadad: texten i objekt %1 innehåller halva UTF-16-surrogatpar (0x%2 vid tecken %3).</translation>
    </message>
    <message>
        <source>The property list is damaged: the ASCII text of object %1 holds bytes that are neither ASCII nor UTF-8.</source>
        <translation>Egenskapslistan är skadad: ASCII-texten i objekt %1 innehåller byte som varken är ASCII eller UTF-8.</translation>
    </message>
    <message>
        <source>The property list is damaged: object %1 is an integer of %2 bytes.</source>
        <translation>Egenskapslistan är skadad: objekt %1 är ett heltal på %2 byte.</translation>
    </message>
    <message>
        <source>The property list holds an integer too large for 64 bits (object %1).</source>
        <translation>Egenskapslistan innehåller ett heltal som är för stort för 64 bitar (objekt %1).</translation>
    </message>
    <message>
        <source>The property list is damaged: object %1 is a real of %2 bytes.</source>
        <translation>Egenskapslistan är skadad: objekt %1 är ett flyttal på %2 byte.</translation>
    </message>
    <message>
        <source>The property list holds a UID too large for 64 bits (object %1).</source>
        <translation>Egenskapslistan innehåller ett UID som är för stort för 64 bitar (objekt %1).</translation>
    </message>
    <message>
        <source>The property list is damaged: object %1 has the unknown type marker 0x%2.</source>
        <translation>Egenskapslistan är skadad: objekt %1 har den okända typmarkören 0x%2.</translation>
    </message>
    <message>
        <source>The property list is damaged: object %1 is not a container where one belongs.</source>
        <translation>Egenskapslistan är skadad: objekt %1 är ingen behållare där en behållare ska stå.</translation>
    </message>
    <message>
        <source>The property list is damaged: object %1 is a container where a single value belongs.</source>
        <translation>Egenskapslistan är skadad: objekt %1 är en behållare där ett enskilt värde ska stå.</translation>
    </message>
    <message>
        <source>The property list nests containers deeper than %1 levels.</source>
        <translation>Egenskapslistan nästlar behållare djupare än %1 nivåer.</translation>
    </message>
    <message>
        <source>Object %1 refers to itself (a reference cycle).</source>
        <translation>Objekt %1 hänvisar till sig självt (en referenscykel).</translation>
    </message>
    <message>
        <source>The property list is damaged: a dictionary key (object %1) is not a string.</source>
        <translation>Egenskapslistan är skadad: en nyckel i en ordlista (objekt %1) är ingen sträng.</translation>
    </message>
    <message>
        <source>The property list is damaged: a reference points to object %1, but the file has only %2 objects.</source>
        <translation>Egenskapslistan är skadad: en referens pekar på objekt %1, men filen har bara %2 objekt.</translation>
    </message>
    <message>
        <source>The property list is truncated: object %1 runs past the end of the data.</source>
        <translation>Egenskapslistan är avkortad: objekt %1 sträcker sig förbi slutet av datan.</translation>
    </message>
</context>
<context>
    <name>BinaryPlistWriter</name>
    <message>
        <source>The keyed archive has no place for its objects.</source>
        <translation>Nyckelarkivet har ingen plats för sina objekt.</translation>
    </message>
    <message>
        <source>The property list has too many objects for a binary property list.</source>
        <translation>Egenskapslistan har för många objekt för en binär egenskapslista.</translation>
    </message>
    <message>
        <source>The property list nests containers deeper than %1 levels.</source>
        <translation>Egenskapslistan nästlar behållare djupare än %1 nivåer.</translation>
    </message>
    <message>
        <source>A property list with a null value cannot be written in binary form.</source>
        <translation>En egenskapslista med ett nullvärde kan inte skrivas i binär form.</translation>
    </message>
</context>
<context>
    <name>BundleInfo</name>
    <message>
        <source>The file “%1” holds no dictionary.</source>
        <translation>Filen ”%1” innehåller ingen ordlista.</translation>
    </message>
</context>
<context>
    <name>Candle</name>
    <message>
        <source>The crontab could not be read. </source>
        <translation>Crontab-filen kunde inte läsas. </translation>
    </message>
    <message>
        <source>The crontab could not be removed. </source>
        <translation>Crontab-filen kunde inte tas bort. </translation>
    </message>
    <message>
        <source>The crontab could not be written. </source>
        <translation>Crontab-filen kunde inte skrivas. </translation>
    </message>
    <message>
        <source>The application&apos;s folder &quot;%1&quot; holds a line break, which a crontab line cannot hold. Move the application to a folder without one.</source>
        <translation>Programmets mapp ”%1” innehåller en radbrytning, vilket en crontab-rad inte kan innehålla. Flytta programmet till en mapp utan radbrytning i namnet.</translation>
    </message>
    <message>
        <source>The log file&apos;s name holds a line break, which a crontab line cannot hold. Choose another log file.</source>
        <translation>Loggfilens namn innehåller en radbrytning, vilket en crontab-rad inte kan innehålla. Välj en annan loggfil.</translation>
    </message>
    <message>
        <source>The custom schedule holds a line break, so nothing was written into the crontab. A schedule is one line of five fields.</source>
        <translation>Det egna schemat innehåller en radbrytning, så ingenting skrevs till crontab. Ett schema är en rad med fem fält.</translation>
    </message>
    <message>
        <source>The custom schedule &quot;%1&quot; is not five fields (minute, hour, day of the month, month, day of the week), so nothing was written into the crontab.</source>
        <translation>Det egna schemat ”%1” har inte fem fält (minut, timme, dag i månaden, månad, veckodag), så ingenting skrevs till crontab.</translation>
    </message>
    <message>
        <source>The log file&apos;s folder &quot;%1&quot; does not exist and could not be made, so the checks will run without a log.</source>
        <translation>Loggfilens mapp ”%1” finns inte och kunde inte skapas, så kontrollerna körs utan logg.</translation>
    </message>
    <message>
        <source>The log file &quot;%1&quot; cannot be written, so the checks will run without a log.</source>
        <translation>Det går inte att skriva till loggfilen ”%1”, så kontrollerna körs utan logg.</translation>
    </message>
    <message>
        <source>There is no standard schedule number %1, so nothing was written into the crontab.</source>
        <translation>Det finns inget standardschema nummer %1, så ingenting skrevs till crontab.</translation>
    </message>
</context>
<context>
    <name>CheckNow</name>
    <message>
        <source>Save the changes to the folder list before checking?</source>
        <translation>Vill du spara ändringarna i mapplistan innan kontrollen?</translation>
    </message>
    <message>
        <source>The check works on the saved folder list. Save saves your changes and starts the check; Cancel leaves them unsaved and checks nothing.</source>
        <translation>Kontrollen utgår från den sparade mapplistan. Spara sparar dina ändringar och startar kontrollen; Avbryt lämnar dem osparade och kontrollerar ingenting.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message>
        <source>There is no folder to check.</source>
        <translation>Det finns ingen mapp att kontrollera.</translation>
    </message>
    <message>
        <source>Add a folder with File ▸ Add Folder… first.</source>
        <translation>Lägg först till en mapp med Arkiv ▸ Lägg till mapp….</translation>
    </message>
    <message>
        <source>Checking your folders…</source>
        <translation>Dina mappar kontrolleras…</translation>
    </message>
    <message>
        <source>What it found shows after the next save.</source>
        <translation>Det som hittades visas efter nästa sparning.</translation>
    </message>
    <message>
        <source>“%1” could not be started: %2</source>
        <translation>”%1” kunde inte startas: %2</translation>
    </message>
    <message>
        <source>The checking client said: %1</source>
        <translation>Kontrollprogrammet svarade: %1</translation>
    </message>
    <message>
        <source>Restore Last Check… can put back what it removed.</source>
        <translation>Återställ senaste kontrollen… kan lägga tillbaka det som togs bort.</translation>
    </message>
    <message>
        <source>The check has finished: nothing was removed.</source>
        <translation>Kontrollen är klar: ingenting togs bort.</translation>
    </message>
    <message>
        <source>The check has finished: 1 item was removed.</source>
        <translation>Kontrollen är klar: 1 objekt togs bort.</translation>
    </message>
    <message>
        <source>The check has finished: %1 items were removed.</source>
        <translation>Kontrollen är klar: %1 objekt togs bort.</translation>
    </message>
    <message>
        <source>The check was stopped before its end; what it did is recorded.</source>
        <translation>Kontrollen stoppades innan den var klar; det som gjordes är registrerat.</translation>
    </message>
    <message>
        <source>The check did not run: another check kept the folder settings busy. Nothing was changed; try again in a moment.</source>
        <translation>Kontrollen kördes inte: en annan kontroll höll mappinställningarna upptagna. Ingenting ändrades; försök igen om en stund.</translation>
    </message>
    <message>
        <source>The check could not read or write the folder settings; nothing was changed.</source>
        <translation>Kontrollen kunde inte läsa eller skriva mappinställningarna; ingenting ändrades.</translation>
    </message>
    <message>
        <source>The check removed items but could not record what it found.</source>
        <translation>Kontrollen tog bort objekt men kunde inte registrera vad den hittade.</translation>
    </message>
    <message>
        <source>The check could not be started.</source>
        <translation>Kontrollen kunde inte startas.</translation>
    </message>
    <message>
        <source>The checking client stopped unexpectedly.</source>
        <translation>Kontrollprogrammet avslutades oväntat.</translation>
    </message>
    <message>
        <source>The check ended with an unexpected error (code %1).</source>
        <translation>Kontrollen avslutades med ett oväntat fel (kod %1).</translation>
    </message>
</context>
<context>
    <name>CheckRun</name>
    <message>
        <source>Checked %1 (dry run): would remove %2 of %3 items</source>
        <translation>Kontrollerade %1 (provkörning): skulle ta bort %2 av %3 objekt</translation>
    </message>
    <message>
        <source>Checked %1: removed %2 of %3 items</source>
        <translation>Kontrollerade %1: tog bort %2 av %3 objekt</translation>
    </message>
    <message>
        <source>, left %1 alone</source>
        <translation>, lämnade %1 orörda</translation>
    </message>
    <message>
        <source>It cannot be read any more (%1), so what the check found was not stored.</source>
        <translation>Den kan inte längre läsas (%1), så det kontrollen hittade sparades inte.</translation>
    </message>
    <message>
        <source>There is no folder database at %1; nothing was checked.</source>
        <translation>Det finns ingen mappdatabas i %1; ingenting kontrollerades.</translation>
    </message>
    <message>
        <source>Another check or the application is using the folder database; waiting.</source>
        <translation>En annan kontroll eller programmet använder mappdatabasen; väntar.</translation>
    </message>
    <message>
        <source>The folder database %1 cannot be read: %2 Nothing was changed.</source>
        <translation>Mappdatabasen %1 kan inte läsas: %2 Ingenting ändrades.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be found at %2; it was not checked.</source>
        <translation>Mappen %1 finns inte i %2; den kontrollerades inte.</translation>
    </message>
    <message>
        <source>The folder %1 was checked today already; it is checked once a day.</source>
        <translation>Mappen %1 har redan kontrollerats i dag; den kontrolleras en gång om dagen.</translation>
    </message>
    <message>
        <source> It was not checked.</source>
        <translation> Den kontrollerades inte.</translation>
    </message>
    <message>
        <source>The folder %1 asks before its items are removed.</source>
        <translation>Mappen %1 frågar innan dess objekt tas bort.</translation>
    </message>
    <message>
        <source>Not confirmed: the %1 items of %2 that meet its rules were left alone.</source>
        <translation>Inte bekräftat: de %1 objekt i %2 som uppfyller reglerna lämnades orörda.</translation>
    </message>
    <message>
        <source>The folder %1 asks before its items are removed, and this program cannot ask; the %2 items that meet its rules were left alone.</source>
        <translation>Mappen %1 frågar innan dess objekt tas bort, och det här programmet kan inte fråga; de %2 objekt som uppfyller reglerna lämnades orörda.</translation>
    </message>
    <message>
        <source>Tidewick is saving the folder database; waiting to store what was found.</source>
        <translation>Tidewick sparar mappdatabasen; väntar med att spara det som hittades.</translation>
    </message>
    <message>
        <source>The folder database %1 could not be written: %2 What was done is listed in the journal %3.</source>
        <translation>Mappdatabasen %1 kunde inte skrivas: %2 Det som gjordes finns i journalen %3.</translation>
    </message>
    <message>
        <source>There is no folder database at %1.</source>
        <translation>Det finns ingen mappdatabas i %1.</translation>
    </message>
</context>
<context>
    <name>ClientRun</name>
    <message>
        <source>%1: no desktop session; checking without showing progress.</source>
        <translation>%1: ingen skrivbordssession; kontrollerar utan att visa förloppet.</translation>
    </message>
    <message>
        <source>%1: the desktop session (%2) could not be reached; checking without showing progress.</source>
        <translation>%1: skrivbordssessionen (%2) gick inte att nå; kontrollerar utan att visa förloppet.</translation>
    </message>
    <message>
        <source>%1: another check, or Tidewick saving, is using the folder database; waiting up to %2.</source>
        <translation>%1: en annan kontroll, eller Tidewick som sparar, använder mappdatabasen; väntar högst %2.</translation>
    </message>
    <message>
        <source>%1: stopped while waiting for the folder database; nothing was done.</source>
        <translation>%1: stoppades under väntan på mappdatabasen; ingenting gjordes.</translation>
    </message>
    <message>
        <source>%1: the folder database was still in use after %2; nothing was done. The next check will try again.</source>
        <translation>%1: mappdatabasen användes fortfarande efter %2; ingenting gjordes. Nästa kontroll försöker igen.</translation>
    </message>
    <message>
        <source>%1: dry run of the folders in %2; nothing will be changed.</source>
        <translation>%1: provkörning av mapparna i %2; ingenting ändras.</translation>
    </message>
    <message>
        <source>%1: checking the folders in %2.</source>
        <translation>%1: kontrollerar mapparna i %2.</translation>
    </message>
    <message>
        <source>%1: Tidewick is saving the folder database; waiting to store what was found.</source>
        <translation>%1: Tidewick sparar mappdatabasen; väntar med att spara det som hittades.</translation>
    </message>
    <message>
        <source>%1: the check could not run: %2</source>
        <translation>%1: kontrollen kunde inte köras: %2</translation>
    </message>
    <message>
        <source>folder checked</source>
        <translation>mapp kontrollerad</translation>
    </message>
    <message>
        <source>folders checked</source>
        <translation>mappar kontrollerade</translation>
    </message>
    <message>
        <source>item</source>
        <translation>objekt</translation>
    </message>
    <message>
        <source>items</source>
        <translation>objekt</translation>
    </message>
    <message>
        <source>item skipped</source>
        <translation>objekt överhoppat</translation>
    </message>
    <message>
        <source>items skipped</source>
        <translation>objekt överhoppade</translation>
    </message>
    <message>
        <source>%1: dry run %2 %3, %4 to remove, %5; nothing was changed.</source>
        <translation>%1: provkörning %2 %3, %4 att ta bort, %5; ingenting ändrades.</translation>
    </message>
    <message>
        <source>stopped after</source>
        <translation>stoppad efter</translation>
    </message>
    <message>
        <source>finished:</source>
        <translation>klar:</translation>
    </message>
    <message>
        <source>%1: check %2 %3, %4 removed, %5.</source>
        <translation>%1: kontroll %2 %3, %4 borttagna, %5.</translation>
    </message>
    <message>
        <source>%1: what the check found was not recorded: %2</source>
        <translation>%1: det kontrollen hittade registrerades inte: %2</translation>
    </message>
    <message>
        <source>%1: putting back the items of the last check (%2).</source>
        <translation>%1: lägger tillbaka objekten från senaste kontrollen (%2).</translation>
    </message>
    <message>
        <source>%1: nothing was put back: %2</source>
        <translation>%1: ingenting lades tillbaka: %2</translation>
    </message>
    <message>
        <source>%1: %2 put back.</source>
        <translation>%1: %2 tillbakalagda.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Say what would happen to each item; change nothing (not even
the database).</source>
        <translation>Berätta vad som skulle hända med varje objekt; ändra ingenting
(inte ens databasen).</translation>
    </message>
    <message>
        <source>Use this folder database instead of
~/Library/Application Support/Tidewick/Tidewick.data.</source>
        <translation>Använd den här mappdatabasen i stället för
~/Library/Application Support/Tidewick/Tidewick.data.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>FIL</translation>
    </message>
    <message>
        <source>Put the items of the last check back where they were, from the
journal beside the database. Nothing is overwritten.</source>
        <translation>Lägg tillbaka objekten från senaste kontrollen där de var, enligt
journalen bredvid databasen. Ingenting skrivs över.</translation>
    </message>
    <message>
        <source>While another check (or Tidewick, saving) uses the database,
wait this long for it before giving up (default: %1).</source>
        <translation>Medan en annan kontroll (eller Tidewick, som sparar) använder
databasen, vänta så här länge innan du ger upp (standard: %1).</translation>
    </message>
    <message>
        <source>SECONDS</source>
        <translation>SEKUNDER</translation>
    </message>
    <message>
        <source>Show this text.</source>
        <translation>Visa den här texten.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Visa versionen.</translation>
    </message>
    <message>
        <source>--database needs the path of a database file.</source>
        <translation>--database behöver sökvägen till en databasfil.</translation>
    </message>
    <message>
        <source>--wait needs a number of seconds (0 or more).</source>
        <translation>--wait behöver ett antal sekunder (0 eller fler).</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;; --help lists the options.</source>
        <translation>Okänt alternativ ”%1”; --help listar alternativen.</translation>
    </message>
    <message>
        <source>%1 takes no value; --help lists the options.</source>
        <translation>%1 tar inget värde; --help listar alternativen.</translation>
    </message>
    <message>
        <source>%1 cannot be combined with other arguments.</source>
        <translation>%1 kan inte kombineras med andra argument.</translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;; --help lists the options.</source>
        <translation>Oväntat argument ”%1”; --help listar alternativen.</translation>
    </message>
    <message>
        <source>--database can be given only once.</source>
        <translation>--database kan bara anges en gång.</translation>
    </message>
    <message>
        <source>--wait can be given only once.</source>
        <translation>--wait kan bara anges en gång.</translation>
    </message>
    <message>
        <source>--restore-last cannot be combined with --dry-run.</source>
        <translation>--restore-last kan inte kombineras med --dry-run.</translation>
    </message>
    <message>
        <source>When a desktop session is reachable, a small window shows the progress, with a
Cancel button, and folders set to ask first are listed for you to confirm.
Without a session it works like Mirefall: nothing that needs confirmation is done.
</source>
        <translation>När en skrivbordssession går att nå visar ett litet fönster förloppet, med en
Avbryt-knapp, och mappar som ska fråga först listas så att du kan bekräfta.
Utan session fungerar det som Mirefall: ingenting som kräver bekräftelse görs.
</translation>
    </message>
    <message>
        <source>It shows no window: folders set to ask before acting are left alone, and the
log says so.
</source>
        <translation>Det visar inget fönster: mappar som ska fråga innan något görs lämnas orörda,
och loggen säger det.
</translation>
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
        <translation>Användning: %1 [--dry-run] [--database FIL] [--wait SEKUNDER]
            %1 --restore-last [--database FIL]

Kontrollerar Tidewicks bevakade mappar och tillämpar deras regler. cron startar
programmet utan argument; alternativen är till för att köra det för hand.
%2
Alternativ:
%3
Varje åtgärd och en sammanfattning per mapp skrivs till standard error, en rad
med tidsstämpel var; crontab-raden lägger till dem i loggfilen. Ingenting skrivs
till standard output. Två kontroller arbetar aldrig samtidigt: den andra väntar på
den första och ger upp efter väntetiden (en provkörning bara läser och väntar inte).

Avslutningskoder:
  0  Kontrollen (eller återställningen) kördes till slut.
  1  Kontrollen eller återställningen kunde inte köras: databasen eller dess journal
     kunde inte läsas eller skrivas. Loggen säger varför; ingenting ändrades.
  2  Kommandoraden var felaktig.
  3  Kontrollen stoppades (Avbryt, eller en signal som Ctrl-C) efter objektet som
     behandlades; det som gjorts fram till dess är registrerat.
  4  En annan kontroll höll databasen längre än väntetiden; ingenting gjordes.
  5  Objekt togs bort, men det kontrollen hittade kunde inte sparas i databasen
     (till exempel en full disk). Loggen säger varför; --restore-last kan ändå
     lägga tillbaka objekten.
</translation>
    </message>
</context>
<context>
    <name>ConfirmQuestion</name>
    <message>
        <source>“%1” from “%2”</source>
        <translation>”%1” från ”%2”</translation>
    </message>
    <message>
        <source>%1 items from “%2”</source>
        <translation>%1 objekt från ”%2”</translation>
    </message>
    <message>
        <source>Delete %1 for good?</source>
        <translation>Radera %1 för gott?</translation>
    </message>
    <message>
        <source>Move %1 into “%2”?</source>
        <translation>Flytta %1 till ”%2”?</translation>
    </message>
    <message>
        <source>Move %1 to the Trash?</source>
        <translation>Flytta %1 till papperskorgen?</translation>
    </message>
    <message>
        <source>Act on %1?</source>
        <translation>Åtgärda %1?</translation>
    </message>
    <message>
        <source>The folder is set to ask first. Deleted items cannot be put back. With No, the items stay where they are.</source>
        <translation>Mappen är inställd på att fråga först. Raderade objekt kan inte läggas tillbaka. Med Nej blir objekten kvar där de är.</translation>
    </message>
    <message>
        <source>The folder is set to ask first. With No, the items stay where they are.</source>
        <translation>Mappen är inställd på att fråga först. Med Nej blir objekten kvar där de är.</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… och %1 till</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>The file holds no folder list: its root object is not an array.</source>
        <translation>Filen innehåller ingen mapplista: dess rotobjekt är ingen lista.</translation>
    </message>
    <message>
        <source>The folder list holds something other than folders.</source>
        <translation>Mapplistan innehåller något annat än mappar.</translation>
    </message>
</context>
<context>
    <name>DatabaseLock</name>
    <message>
        <source>The lock file “%1” cannot be opened: %2.</source>
        <translation>Låsfilen ”%1” kan inte öppnas: %2.</translation>
    </message>
    <message>
        <source>The folder database cannot be locked: %1.</source>
        <translation>Mappdatabasen kan inte låsas: %1.</translation>
    </message>
    <message>
        <source>Another check or the application is using the folder database; nothing was done.</source>
        <translation>En annan kontroll eller programmet använder mappdatabasen; ingenting gjordes.</translation>
    </message>
    <message>
        <source>Another check is running; nothing was done.</source>
        <translation>En annan kontroll pågår; ingenting gjordes.</translation>
    </message>
    <message>
        <source>Stopped while waiting for the folder database.</source>
        <translation>Stoppades under väntan på mappdatabasen.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>Desktop notifications cannot be shown because there is no session message bus (D-Bus).</source>
        <translation>Skrivbordsaviseringar kan inte visas eftersom det inte finns någon sessionsbuss (D-Bus).</translation>
    </message>
    <message>
        <source>The desktop notification service gave an answer of the wrong kind to %1.</source>
        <translation>Aviseringstjänsten gav ett svar av fel slag på %1.</translation>
    </message>
    <message>
        <source>No desktop notification service is running on the session bus.</source>
        <translation>Ingen aviseringstjänst körs på sessionsbussen.</translation>
    </message>
    <message>
        <source>The desktop notification service did not answer within %1 seconds.</source>
        <translation>Aviseringstjänsten svarade inte inom %1 sekunder.</translation>
    </message>
    <message>
        <source>The desktop notification service refused %1: %2</source>
        <translation>Aviseringstjänsten avvisade %1: %2</translation>
    </message>
</context>
<context>
    <name>DesktopSession</name>
    <message>
        <source>Wayland display %1</source>
        <translation>Wayland-skärm %1</translation>
    </message>
    <message>
        <source>display %1</source>
        <translation>skärm %1</translation>
    </message>
    <message>
        <source>platform %1</source>
        <translation>plattform %1</translation>
    </message>
    <message>
        <source>no display</source>
        <translation>ingen skärm</translation>
    </message>
</context>
<context>
    <name>Duck</name>
    <message>
        <source>Tidewick does not watch the folder &apos;%1&apos;.</source>
        <translation>Tidewick bevakar inte mappen ”%1”.</translation>
    </message>
    <message>
        <source>It is one of the system&apos;s own folders. Tidewick never checks them, whatever the rules say.</source>
        <translation>Den är en av systemets egna mappar. Tidewick kontrollerar dem aldrig, vad reglerna än säger.</translation>
    </message>
    <message>
        <source>Don&apos;t add</source>
        <translation>Lägg inte till</translation>
    </message>
    <message>
        <source>Do you really want to watch your home folder?</source>
        <translation>Vill du verkligen bevaka din hemmapp?</translation>
    </message>
    <message>
        <source>Do you really want to watch the folder &apos;%1&apos;, which holds your home folder?</source>
        <translation>Vill du verkligen bevaka mappen ”%1”, som innehåller din hemmapp?</translation>
    </message>
    <message>
        <source>A rule that matches more than you meant could move or delete a great many of your files. A folder inside it, such as Downloads, is usually what you want.</source>
        <translation>En regel som träffar mer än du avsåg kan flytta eller radera väldigt många av dina filer. En mapp inuti den, till exempel Hämtningar, är oftast vad du vill ha.</translation>
    </message>
    <message>
        <source>Add Anyway</source>
        <translation>Lägg till ändå</translation>
    </message>
    <message>
        <source>You are trying to add the folder &apos;%1&apos; for which you have no access permissions.</source>
        <translation>Du försöker lägga till mappen ”%1”, som du saknar behörighet till.</translation>
    </message>
    <message>
        <source>Tidewick can only operate on folders that you own or folders which you are allowed to change.</source>
        <translation>Tidewick kan bara arbeta med mappar som du äger eller har rätt att ändra.</translation>
    </message>
    <message>
        <source>Do you want to remove the folder &apos;%1&apos; from the list?</source>
        <translation>Vill du ta bort mappen ”%1” från listan?</translation>
    </message>
    <message>
        <source>NB. This will only affect Tidewick&apos;s folder list; the corresponding folder on your disk will not be affected.</source>
        <translation>Obs! Detta påverkar bara Tidewicks mapplista; själva mappen på din disk påverkas inte.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>Moved To...</source>
        <translation>Flyttas till…</translation>
    </message>
    <message>
        <source>You do not have write access for folder &apos;%1&apos;.</source>
        <translation>Du har inte skrivbehörighet till mappen ”%1”.</translation>
    </message>
    <message>
        <source>Tidewick can only move files to a folder for which you have the permission to create new files. Try selecting a folder that you own.</source>
        <translation>Tidewick kan bara flytta filer till en mapp där du har behörighet att skapa nya filer. Försök välja en mapp som du äger.</translation>
    </message>
    <message>
        <source>Delete &quot;%1&quot;</source>
        <translation>Ta bort ”%1”</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Ta bort</translation>
    </message>
</context>
<context>
    <name>Dunsgrove</name>
    <message>
        <source>A folder database exists already, so nothing was imported.</source>
        <translation>Det finns redan en mappdatabas, så ingenting importerades.</translation>
    </message>
    <message>
        <source>The folder “%1” cannot be created.</source>
        <translation>Mappen ”%1” kan inte skapas.</translation>
    </message>
    <message>
        <source>The import marker “%1” cannot be written.</source>
        <translation>Importmarkeringen ”%1” kan inte skrivas.</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n folder(s).</source>
        <translation>
            <numerusform>Importerade %n mapp.</numerusform>
            <numerusform>Importerade %n mappar.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FieldChecks</name>
    <message>
        <source>Please enter a valid number.</source>
        <translation>Ange ett giltigt tal.</translation>
    </message>
    <message>
        <source>For minutes, enter a single number in the range from 0 to 59.</source>
        <translation>För minuter anger du ett tal från 0 till 59.</translation>
    </message>
    <message>
        <source>For hours, enter a single number in the range from 0 to 23.</source>
        <translation>För timmar anger du ett tal från 0 till 23.</translation>
    </message>
    <message>
        <source>For days, enter a single number in the range from 1 to 31.</source>
        <translation>För dagar anger du ett tal från 1 till 31.</translation>
    </message>
    <message>
        <source>Enter a single positive number or zero.</source>
        <translation>Ange ett positivt tal eller noll.</translation>
    </message>
    <message>
        <source>Enter a single number in the range from 1 to 14 (one day to two weeks).</source>
        <translation>Ange ett tal från 1 till 14 (en dag till två veckor).</translation>
    </message>
    <message>
        <source>%1 is not a folder - it is a file.</source>
        <translation>%1 är ingen mapp – det är en fil.</translation>
    </message>
    <message>
        <source>You must specify an existing folder. Use may use the &quot;Select Folder&quot; button to navigate to a folder.</source>
        <translation>Du måste ange en befintlig mapp. Du kan använda knappen ”Välj mapp” för att bläddra fram till en mapp.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Mappen %1 finns inte.</translation>
    </message>
    <message>
        <source>You must specify an existing folder. Use may use the &quot;Select Folder&quot; button to navigate to a folder, or you can create a new folder now.</source>
        <translation>Du måste ange en befintlig mapp. Du kan använda knappen ”Välj mapp” för att bläddra fram till en mapp, eller skapa en ny mapp nu.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Skapa</translation>
    </message>
    <message>
        <source>Unable to create folder %1</source>
        <translation>Det gick inte att skapa mappen %1</translation>
    </message>
    <message>
        <source>You may not have the required access rights to create a folder here. Please investigate in your file manager.</source>
        <translation>Du kanske saknar behörighet att skapa en mapp här. Undersök saken i din filhanterare.</translation>
    </message>
</context>
<context>
    <name>FileDialogChooser</name>
    <message>
        <source>Choose</source>
        <translation>Välj</translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation>Välj en mapp</translation>
    </message>
    <message>
        <source>Choose the Trash</source>
        <translation>Välj papperskorgen</translation>
    </message>
    <message>
        <source>Watch your Trash folder, to empty it of old items.</source>
        <translation>Bevaka papperskorgen för att tömma den på gamla objekt.</translation>
    </message>
</context>
<context>
    <name>FindingsPane</name>
    <message>
        <source>Show in File Manager</source>
        <translation>Visa i filhanteraren</translation>
    </message>
    <message>
        <source>Items found by the last check</source>
        <translation>Objekt som senaste kontrollen hittade</translation>
    </message>
    <message>
        <source>What the last check found in the folder; press Enter on an item to show it in your file manager</source>
        <translation>Det senaste kontrollen hittade i mappen; tryck Retur på ett objekt för att visa det i filhanteraren</translation>
    </message>
    <message>
        <source>Open the folder of the selected item in your file manager</source>
        <translation>Öppna det markerade objektets mapp i filhanteraren</translation>
    </message>
</context>
<context>
    <name>Folder</name>
    <message>
        <source>HH:mm &apos;on&apos; dddd, dd MMMM yyyy</source>
        <translation>dddd &apos;den&apos; d MMMM yyyy &apos;kl.&apos; HH:mm</translation>
    </message>
    <message>
        <source> and </source>
        <translation> och </translation>
    </message>
    <message>
        <source> or if </source>
        <translation> eller om </translation>
    </message>
    <message>
        <source>Nothing inside the %@ folder will be removed, because none of its rules is switched on.

</source>
        <translation>Ingenting i mappen %@ tas bort, eftersom ingen av dess regler är påslagen.

</translation>
    </message>
    <message>
        <source>Items inside the %@ folder will be removed if %@.

</source>
        <translation>Objekt i mappen %@ tas bort om %@.

</translation>
    </message>
    <message>
        <source>The folder was last checked at %@, at which point Tidewick removed %d of %d items.</source>
        <translation>Mappen kontrollerades senast %@, och då tog Tidewick bort %d av %d objekt.</translation>
    </message>
    <message>
        <source>The time of the last check is unknown; Tidewick then removed %d of %d items.</source>
        <translation>Tidpunkten för senaste kontrollen är okänd; Tidewick tog då bort %d av %d objekt.</translation>
    </message>
    <message>
        <source>This folder is new; Tidewick has not yet checked its contents.</source>
        <translation>Mappen är ny; Tidewick har ännu inte kontrollerat dess innehåll.</translation>
    </message>
    <message>
        <source>Moved To </source>
        <translation>Flyttas till </translation>
    </message>
    <message>
        <source>1 item</source>
        <translation>1 objekt</translation>
    </message>
    <message>
        <source>%d items</source>
        <translation>%d objekt</translation>
    </message>
    <message>
        <source>A folder&apos;s path is a %1, not a text.</source>
        <translation>En mapps sökväg är en %1, inte en text.</translation>
    </message>
</context>
<context>
    <name>FolderActions</name>
    <message>
        <source>is missing</source>
        <translation>saknas</translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation>är ingen mapp</translation>
    </message>
    <message>
        <source>cannot be written to (%1)</source>
        <translation>går inte att skriva till (%1)</translation>
    </message>
    <message>
        <source>The folder %1 has no “Moved To” folder; nothing was moved.</source>
        <translation>Mappen %1 har ingen ”Flyttas till”-mapp; ingenting flyttades.</translation>
    </message>
    <message>
        <source>The “Moved To” folder %1 of %2 %3; nothing was moved.</source>
        <translation>”Flyttas till”-mappen %1 för %2 %3; ingenting flyttades.</translation>
    </message>
    <message>
        <source>The dated folder %1 cannot be made (%2); nothing was moved from %3.</source>
        <translation>Datummappen %1 kan inte skapas (%2); ingenting flyttades från %3.</translation>
    </message>
    <message>
        <source>The dated folder %1 %2; nothing was moved from %3.</source>
        <translation>Datummappen %1 %2; ingenting flyttades från %3.</translation>
    </message>
    <message>
        <source>Skipped %1: it is no longer there.</source>
        <translation>Hoppade över %1: det finns inte längre kvar.</translation>
    </message>
    <message>
        <source>Skipped %1: it cannot be read (%2).</source>
        <translation>Hoppade över %1: det kan inte läsas (%2).</translation>
    </message>
    <message>
        <source>Skipped %1: it was replaced by another item during the check.</source>
        <translation>Hoppade över %1: det ersattes av ett annat objekt under kontrollen.</translation>
    </message>
    <message>
        <source>Skipped %1: it was modified during the check.</source>
        <translation>Hoppade över %1: det ändrades under kontrollen.</translation>
    </message>
    <message>
        <source>Would move %1 to the Trash.</source>
        <translation>Skulle flytta %1 till papperskorgen.</translation>
    </message>
    <message>
        <source>Would delete %1 for good.</source>
        <translation>Skulle radera %1 för gott.</translation>
    </message>
    <message>
        <source>Would move %1 to %2.</source>
        <translation>Skulle flytta %1 till %2.</translation>
    </message>
    <message>
        <source> Nothing more is done.</source>
        <translation> Ingenting mer görs.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash: %2.</source>
        <translation>%1 kunde inte flyttas till papperskorgen: %2.</translation>
    </message>
    <message>
        <source>%1 could not be deleted: %2.</source>
        <translation>%1 kunde inte raderas: %2.</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2: %3.</source>
        <translation>%1 kunde inte flyttas till %2: %3.</translation>
    </message>
    <message>
        <source>The remaining items were left alone.</source>
        <translation>Övriga objekt lämnades orörda.</translation>
    </message>
    <message>
        <source>The Trash information %1 could not be removed: %2.</source>
        <translation>Papperskorgsinformationen %1 kunde inte tas bort: %2.</translation>
    </message>
    <message>
        <source>Moved %1 to the Trash.</source>
        <translation>Flyttade %1 till papperskorgen.</translation>
    </message>
    <message>
        <source>Moved %1 to the Trash as %2.</source>
        <translation>Flyttade %1 till papperskorgen som %2.</translation>
    </message>
    <message>
        <source>Deleted %1 for good.</source>
        <translation>Raderade %1 för gott.</translation>
    </message>
    <message>
        <source>Moved %1 to %2.</source>
        <translation>Flyttade %1 till %2.</translation>
    </message>
    <message>
        <source> Parts of it changed during the move and stayed at the old place.</source>
        <translation> Delar av det ändrades under flytten och blev kvar på det gamla stället.</translation>
    </message>
    <message>
        <source>The folder %1 has an unknown action (%2); its items were left alone.</source>
        <translation>Mappen %1 har en okänd åtgärd (%2); dess objekt lämnades orörda.</translation>
    </message>
    <message>
        <source>Skipped %1: it is in the “Moved To” folder already.</source>
        <translation>Hoppade över %1: det ligger redan i ”Flyttas till”-mappen.</translation>
    </message>
</context>
<context>
    <name>FolderCheck</name>
    <message>
        <source>The folder %1 is one of the system&apos;s own folders, which Tidewick never checks whatever the rules say.</source>
        <translation>Mappen %1 är en av systemets egna mappar, som Tidewick aldrig kontrollerar vad reglerna än säger.</translation>
    </message>
    <message>
        <source>%1 looks like a download in progress; it was left alone.</source>
        <translation>%1 ser ut som en pågående nedladdning; det lämnades orört.</translation>
    </message>
    <message>
        <source>%1 is in the Trash already; it was left alone.</source>
        <translation>%1 ligger redan i papperskorgen; det lämnades orört.</translation>
    </message>
</context>
<context>
    <name>FolderEditor</name>
    <message>
        <source>Settings...</source>
        <translation>Inställningar…</translation>
    </message>
    <message>
        <source>Preview Next Check...</source>
        <translation>Förhandsgranska nästa kontroll…</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Visa i filhanteraren</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Uppdatera</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Lägg till mapp…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Ta bort</translation>
    </message>
</context>
<context>
    <name>FolderInfoWindow</name>
    <message>
        <source>Folder Information</source>
        <translation>Mappinformation</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Inställningar</translation>
    </message>
    <message>
        <source>Last Check</source>
        <translation>Senaste kontrollen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Förhandsgranskning</translation>
    </message>
    <message>
        <source>any one of its rules is met</source>
        <translation>någon av dess regler uppfylls</translation>
    </message>
    <message>
        <source>all of its rules are met</source>
        <translation>alla dess regler uppfylls</translation>
    </message>
    <message>
        <source>Move them to the Trash</source>
        <translation>Flytta dem till papperskorgen</translation>
    </message>
    <message>
        <source>Delete them immediately</source>
        <translation>Radera dem omedelbart</translation>
    </message>
    <message>
        <source>Move them into a folder</source>
        <translation>Flytta dem till en mapp</translation>
    </message>
    <message>
        <source>Type a folder&apos;s path or select one</source>
        <translation>Skriv en mapps sökväg eller välj en</translation>
    </message>
    <message>
        <source>A path starting with &quot;~/&quot; is in your home folder.</source>
        <translation>En sökväg som börjar med ”~/” ligger i din hemmapp.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Välj mapp</translation>
    </message>
    <message>
        <source>Put them into a folder named by the date of the check</source>
        <translation>Lägg dem i en mapp som heter som kontrollens datum</translation>
    </message>
    <message>
        <source>Ask me before anything is done</source>
        <translation>Fråga mig innan något görs</translation>
    </message>
    <message>
        <source>Look at the files inside subfolders too</source>
        <translation>Titta även på filerna i undermappar</translation>
    </message>
    <message>
        <source> seconds</source>
        <translation> sekunder</translation>
    </message>
    <message>
        <source>No pause</source>
        <translation>Ingen paus</translation>
    </message>
    <message>
        <source>A pause between items keeps a slow disk or a network folder responsive.</source>
        <translation>En paus mellan objekten håller en långsam disk eller en nätverksmapp lyhörd.</translation>
    </message>
    <message>
        <source>Whether all of the folder&apos;s rules must hold, or any one of them</source>
        <translation>Om alla mappens regler måste gälla, eller någon av dem</translation>
    </message>
    <message>
        <source>What happens to the items the rules hold for</source>
        <translation>Vad som händer med objekten som reglerna gäller för</translation>
    </message>
    <message>
        <source>Moved To</source>
        <translation>Flyttas till</translation>
    </message>
    <message>
        <source>The folder items are moved into; a path starting with &quot;~/&quot; is in your home folder</source>
        <translation>Mappen som objekten flyttas till; en sökväg som börjar med ”~/” ligger i din hemmapp</translation>
    </message>
    <message>
        <source>Choose the folder items are moved into</source>
        <translation>Välj mappen som objekten flyttas till</translation>
    </message>
    <message>
        <source>Each check&apos;s items go into a folder of their own, named by the date</source>
        <translation>Varje kontrolls objekt hamnar i en egen mapp, namngiven efter datumet</translation>
    </message>
    <message>
        <source>The check lists what it would do and asks before doing it</source>
        <translation>Kontrollen listar vad den skulle göra och frågar innan den gör det</translation>
    </message>
    <message>
        <source>Items in subfolders at any depth are checked, not only the folder&apos;s own items</source>
        <translation>Objekt i undermappar på alla nivåer kontrolleras, inte bara mappens egna objekt</translation>
    </message>
    <message>
        <source>Act on an item when:</source>
        <translation>Åtgärda ett objekt när:</translation>
    </message>
    <message>
        <source>What happens to items:</source>
        <translation>Vad som händer med objekt:</translation>
    </message>
    <message>
        <source>Moved To:</source>
        <translation>Flyttas till:</translation>
    </message>
    <message>
        <source>Checking:</source>
        <translation>Kontroll:</translation>
    </message>
    <message>
        <source>Pause between items:</source>
        <translation>Paus mellan objekt:</translation>
    </message>
    <message>
        <source>No folder is selected</source>
        <translation>Ingen mapp är markerad</translation>
    </message>
    <message>
        <source>Select a folder in Tidewick&apos;s folder list to see and change its settings here.</source>
        <translation>Markera en mapp i Tidewicks mapplista för att se och ändra dess inställningar här.</translation>
    </message>
    <message>
        <source>%1 Information</source>
        <translation>Information om %1</translation>
    </message>
</context>
<context>
    <name>FolderTableModel</name>
    <message>
        <source>Check %1</source>
        <translation>Kontrollera %1</translation>
    </message>
    <message>
        <source>Only folders that are on are checked.</source>
        <translation>Bara mappar som är påslagna kontrolleras.</translation>
    </message>
    <message>
        <source>On</source>
        <translation>På</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Mapp</translation>
    </message>
</context>
<context>
    <name>FoldersPage</name>
    <message>
        <source>No folders are watched yet.</source>
        <translation>Inga mappar bevakas än.</translation>
    </message>
    <message>
        <source>Add a folder with the + button below the list, or drop one from your file manager onto the list. Each watched folder is described here in words, with its rules and what the last check found.</source>
        <translation>Lägg till en mapp med knappen + under listan, eller släpp en från filhanteraren på listan. Varje bevakad mapp beskrivs här i ord, med sina regler och vad senaste kontrollen hittade.</translation>
    </message>
    <message>
        <source>Watched folders</source>
        <translation>Bevakade mappar</translation>
    </message>
    <message>
        <source>The folders Tidewick keeps tidy. Select one to see its rules below; the check box turns a folder&apos;s checks on or off.</source>
        <translation>Mapparna som Tidewick håller ordning i. Markera en för att se dess regler nedan; kryssrutan slår på eller av kontrollerna av en mapp.</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Lägg till mapp</translation>
    </message>
    <message>
        <source>Add a folder to watch</source>
        <translation>Lägg till en mapp att bevaka</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>Ta bort mapp</translation>
    </message>
    <message>
        <source>Remove the selected folder from the list</source>
        <translation>Ta bort den markerade mappen från listan</translation>
    </message>
    <message>
        <source>More Folder Commands</source>
        <translation>Fler mappkommandon</translation>
    </message>
    <message>
        <source>Open the Folder menu here</source>
        <translation>Öppna menyn Mapp här</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Inställningar…</translation>
    </message>
    <message>
        <source>Change what happens to the selected folder&apos;s items, see what the last check found, and preview the next check</source>
        <translation>Ändra vad som händer med den markerade mappens objekt, se vad senaste kontrollen hittade och förhandsgranska nästa kontroll</translation>
    </message>
    <message>
        <source>The selected folder</source>
        <translation>Den markerade mappen</translation>
    </message>
    <message>
        <source>Where the selected folder is</source>
        <translation>Var den markerade mappen ligger</translation>
    </message>
    <message>
        <source>What Tidewick does with the selected folder, in words</source>
        <translation>Vad Tidewick gör med den markerade mappen, i ord</translation>
    </message>
    <message>
        <source>Where the folder&apos;s items are moved to</source>
        <translation>Vart mappens objekt flyttas</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regler</translation>
    </message>
    <message>
        <source>Double-click a rule to change it.</source>
        <translation>Dubbelklicka på en regel för att ändra den.</translation>
    </message>
    <message>
        <source>Rules of the selected folder</source>
        <translation>Den markerade mappens regler</translation>
    </message>
    <message>
        <source>Select a rule and press Enter or the Edit button to change it; the check box turns it on or off.</source>
        <translation>Markera en regel och tryck Retur eller på knappen Redigera för att ändra den; kryssrutan slår på eller av den.</translation>
    </message>
    <message>
        <source>Add Rule</source>
        <translation>Lägg till regel</translation>
    </message>
    <message>
        <source>Add a rule to the selected folder</source>
        <translation>Lägg till en regel i den markerade mappen</translation>
    </message>
    <message>
        <source>Delete Rule</source>
        <translation>Ta bort regel</translation>
    </message>
    <message>
        <source>Delete the selected rule (a folder keeps at least one)</source>
        <translation>Ta bort den markerade regeln (en mapp behåller minst en)</translation>
    </message>
    <message>
        <source>More Rule Commands</source>
        <translation>Fler regelkommandon</translation>
    </message>
    <message>
        <source>Open the Rule menu here</source>
        <translation>Öppna menyn Regel här</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Redigera…</translation>
    </message>
    <message>
        <source>Change the selected rule</source>
        <translation>Ändra den markerade regeln</translation>
    </message>
    <message>
        <source>Preview...</source>
        <translation>Förhandsgranska…</translation>
    </message>
    <message>
        <source>List what the next check would do with this folder&apos;s items, without changing anything</source>
        <translation>Lista vad nästa kontroll skulle göra med mappens objekt, utan att ändra något</translation>
    </message>
    <message>
        <source>Select a folder to see its rules.</source>
        <translation>Markera en mapp för att se dess regler.</translation>
    </message>
    <message>
        <source>About the selected folder</source>
        <translation>Om den valda mappen</translation>
    </message>
    <message>
        <source>The folder and what Tidewick does with its items, in words; the arrow keys scroll a long description</source>
        <translation>Mappen och vad Tidewick gör med dess objekt, i ord; piltangenterna rullar en lång beskrivning</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Back</source>
        <translation>Bakåt</translation>
    </message>
    <message>
        <source>Go back to the page shown before</source>
        <translation>Gå tillbaka till sidan som visades innan</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Framåt</translation>
    </message>
    <message>
        <source>Go forward again</source>
        <translation>Gå framåt igen</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Innehåll</translation>
    </message>
    <message>
        <source>Show the help&apos;s first page</source>
        <translation>Visa hjälpens första sida</translation>
    </message>
    <message>
        <source>Tidewick Help</source>
        <translation>Hjälp för Tidewick</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Hjälpsida</translation>
    </message>
    <message>
        <source>Search the help</source>
        <translation>Sök i hjälpen</translation>
    </message>
    <message>
        <source>Lists the pages that hold every word typed; Enter opens the first.</source>
        <translation>Listar sidorna som innehåller alla ord du skriver; Retur öppnar den första.</translation>
    </message>
    <message>
        <source>Help pages</source>
        <translation>Hjälpsidor</translation>
    </message>
    <message>
        <source>The page %1 is missing from the help.</source>
        <translation>Sidan %1 saknas i hjälpen.</translation>
    </message>
    <message>
        <source>No web browser is set up on this desktop to open %1.</source>
        <translation>Ingen webbläsare är inställd på det här skrivbordet för att öppna %1.</translation>
    </message>
    <message>
        <source>The help cannot open %1.</source>
        <translation>Hjälpen kan inte öppna %1.</translation>
    </message>
    <message>
        <source>%1 – Tidewick Help</source>
        <translation>%1 – Hjälp för Tidewick</translation>
    </message>
    <message>
        <source>No page holds “%1”.</source>
        <translation>Ingen sida innehåller ”%1”.</translation>
    </message>
    <message>
        <source>1 page found.</source>
        <translation>1 sida hittades.</translation>
    </message>
    <message>
        <source>%1 pages found.</source>
        <translation>%1 sidor hittades.</translation>
    </message>
</context>
<context>
    <name>Importer</name>
    <message numerus="yes">
        <source>The importer did not finish within %n second(s).</source>
        <translation>
            <numerusform>Importprogrammet blev inte klart inom %n sekund.</numerusform>
            <numerusform>Importprogrammet blev inte klart inom %n sekunder.</numerusform>
        </translation>
    </message>
    <message>
        <source>The importer “%1” is missing from the application or cannot be run.</source>
        <translation>Importprogrammet ”%1” saknas i programmet eller kan inte köras.</translation>
    </message>
    <message>
        <source>The importer “%1” could not be started.</source>
        <translation>Importprogrammet ”%1” kunde inte startas.</translation>
    </message>
</context>
<context>
    <name>ItemTableModel</name>
    <message>
        <source>Tidewick has not checked this folder yet.</source>
        <translation>Tidewick har inte kontrollerat den här mappen än.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Storlek</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Ändrad</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Skapad</translation>
    </message>
    <message>
        <source>1 byte</source>
        <translation>1 byte</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>The journal %1 cannot be written: %2.</source>
        <translation>Journalen %1 kan inte skrivas: %2.</translation>
    </message>
    <message>
        <source>The journal %1 cannot be read: %2.</source>
        <translation>Journalen %1 kan inte läsas: %2.</translation>
    </message>
    <message>
        <source>The journal %1 is damaged at line %2.</source>
        <translation>Journalen %1 är skadad på rad %2.</translation>
    </message>
    <message>
        <source>%1 is not a journal of this program.</source>
        <translation>%1 är ingen journal från det här programmet.</translation>
    </message>
</context>
<context>
    <name>KeptEdits</name>
    <message>
        <source>The folder “%1” cannot be created.</source>
        <translation>Mappen ”%1” kan inte skapas.</translation>
    </message>
</context>
<context>
    <name>KeyedArchiver</name>
    <message>
        <source>A UID cannot be archived as an object of its own.</source>
        <translation>Ett UID kan inte arkiveras som ett eget objekt.</translation>
    </message>
    <message>
        <source>An object without a class name cannot be archived.</source>
        <translation>Ett objekt utan klassnamn kan inte arkiveras.</translation>
    </message>
    <message>
        <source>The archive has too many objects.</source>
        <translation>Arkivet har för många objekt.</translation>
    </message>
</context>
<context>
    <name>KeyedUnarchiver</name>
    <message>
        <source>The archive has no root object.</source>
        <translation>Arkivet har inget rotobjekt.</translation>
    </message>
    <message>
        <source>The file is not a keyed archive: it holds %1 where a dictionary belongs.</source>
        <translation>Filen är inget nyckelarkiv: den innehåller %1 där en ordlista ska stå.</translation>
    </message>
    <message>
        <source>The file is not a keyed archive: it does not name its archiver.</source>
        <translation>Filen är inget nyckelarkiv: den anger inte sin arkiverare.</translation>
    </message>
    <message>
        <source>The file is not a keyed archive of a known kind: its archiver is “%1” rather than “NSKeyedArchiver”.</source>
        <translation>Filen är inget nyckelarkiv av känt slag: dess arkiverare är ”%1” i stället för ”NSKeyedArchiver”.</translation>
    </message>
    <message>
        <source>The archive is damaged: its list of objects (“$objects”) is missing or not an array.</source>
        <translation>Arkivet är skadat: dess lista över objekt (”$objects”) saknas eller är ingen vektor.</translation>
    </message>
    <message>
        <source>The archive is damaged: its top level (“$top”) is missing or not a dictionary.</source>
        <translation>Arkivet är skadat: dess översta nivå (”$top”) saknas eller är ingen ordlista.</translation>
    </message>
    <message>
        <source>a reference to an object</source>
        <translation>en referens till ett objekt</translation>
    </message>
    <message>
        <source>made of plain values</source>
        <translation>uppbyggd av enkla värden</translation>
    </message>
    <message>
        <source>a dictionary</source>
        <translation>en ordlista</translation>
    </message>
    <message>
        <source>data</source>
        <translation>data</translation>
    </message>
    <message>
        <source>a 32-bit integer</source>
        <translation>ett 32-bitars heltal</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>ett tal</translation>
    </message>
    <message>
        <source>a 64-bit signed integer</source>
        <translation>ett 64-bitars heltal med tecken</translation>
    </message>
    <message>
        <source>a boolean</source>
        <translation>ett sanningsvärde</translation>
    </message>
    <message>
        <source>The archive is damaged: it refers to object %1, but holds only %2 objects.</source>
        <translation>Arkivet är skadat: det hänvisar till objekt %1 men innehåller bara %2 objekt.</translation>
    </message>
    <message>
        <source>The archive refers to object %1 while decoding it (a reference cycle).</source>
        <translation>Arkivet hänvisar till objekt %1 medan det avkodas (en referenscykel).</translation>
    </message>
    <message>
        <source>The archive is damaged: its objects nest more than %1 deep.</source>
        <translation>Arkivet är skadat: dess objekt är nästlade mer än %1 nivåer djupt.</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>ingenting</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>ett heltal</translation>
    </message>
    <message>
        <source>a real number</source>
        <translation>ett flyttal</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>en sträng</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>ett datum</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>en vektor</translation>
    </message>
    <message>
        <source>a UID</source>
        <translation>ett UID</translation>
    </message>
    <message>
        <source>something unknown</source>
        <translation>något okänt</translation>
    </message>
    <message>
        <source>the top level</source>
        <translation>den översta nivån</translation>
    </message>
    <message>
        <source>object %1 (“%2”)</source>
        <translation>objekt %1 (”%2”)</translation>
    </message>
    <message>
        <source> (it is %1)</source>
        <translation> (det är %1)</translation>
    </message>
    <message>
        <source>The archive is damaged: the value under “%1” in %2 is not %3%4.</source>
        <translation>Arkivet är skadat: värdet under ”%1” i %2 är inte %3%4.</translation>
    </message>
    <message>
        <source>The archive is damaged at object %1: %2.</source>
        <translation>Arkivet är skadat vid objekt %1: %2.</translation>
    </message>
    <message>
        <source>it is %1, which is not an archived object</source>
        <translation>det är %1, vilket inte är ett arkiverat objekt</translation>
    </message>
    <message>
        <source>it does not name its class</source>
        <translation>det anger inte sin klass</translation>
    </message>
    <message>
        <source>its class is not a valid reference</source>
        <translation>dess klass är ingen giltig referens</translation>
    </message>
    <message>
        <source>its class description (object %1) has no class name</source>
        <translation>dess klassbeskrivning (objekt %1) har inget klassnamn</translation>
    </message>
    <message>
        <source>the text of the string is %1</source>
        <translation>strängens text är %1</translation>
    </message>
    <message>
        <source>the bytes of the data object are %1</source>
        <translation>dataobjektets byte är %1</translation>
    </message>
    <message>
        <source>the date has no time</source>
        <translation>datumet saknar tid</translation>
    </message>
    <message>
        <source>The archive contains an object of the unknown class “%1”.</source>
        <translation>Arkivet innehåller ett objekt av den okända klassen ”%1”.</translation>
    </message>
    <message>
        <source>the dictionary&apos;s keys and values differ in number (%1 and %2)</source>
        <translation>ordlistans nycklar och värden är olika många (%1 och %2)</translation>
    </message>
    <message>
        <source>a key of the dictionary is not a string</source>
        <translation>en nyckel i ordlistan är ingen sträng</translation>
    </message>
    <message>
        <source>it has no “%1”</source>
        <translation>det saknar ”%1”</translation>
    </message>
    <message>
        <source>its “%1” is %2 where an array belongs</source>
        <translation>dess ”%1” är %2 där en vektor ska stå</translation>
    </message>
    <message>
        <source>its “%1” holds %2 where a reference to an object belongs</source>
        <translation>dess ”%1” innehåller %2 där en referens till ett objekt ska stå</translation>
    </message>
</context>
<context>
    <name>Kong</name>
    <message>
        <source>Tidewick could not take its schedule out of the cron table.</source>
        <translation>Tidewick kunde inte ta bort sitt schema ur cron-tabellen.</translation>
    </message>
    <message>
        <source>While Tidewick is open, the checking client may still be started on its schedule.</source>
        <translation>Medan Tidewick är öppet kan kontrollprogrammet ändå startas enligt sitt schema.</translation>
    </message>
    <message>
        <source>The cron specification must have five words.</source>
        <translation>Cron-angivelsen måste ha fem ord.</translation>
    </message>
    <message>
        <source>Your current setting uses %1 words. You need five items, separated by spaces, to specify: minutes, hours, days, months, and day of the week, respectively.</source>
        <translation>Din nuvarande inställning har %1 ord. Du behöver fem delar, åtskilda av blanksteg, som anger i tur och ordning: minuter, timmar, dagar, månader och veckodag.</translation>
    </message>
    <message>
        <source>None of the %1 messages are suppressed.</source>
        <translation>Inget av de %1 meddelandena är dolt.</translation>
    </message>
    <message>
        <source>Right now, all %1 messages are suppressed.</source>
        <translation>Just nu är alla %1 meddelanden dolda.</translation>
    </message>
    <message>
        <source>Currently, 1 of %1 messages is suppressed.</source>
        <translation>Just nu är 1 av %1 meddelanden dolt.</translation>
    </message>
    <message>
        <source>Currently, %1 of %2 messages are suppressed.</source>
        <translation>Just nu är %1 av %2 meddelanden dolda.</translation>
    </message>
    <message>
        <source>Default Editor</source>
        <translation>Standardredigerare</translation>
    </message>
    <message>
        <source>The log file does not exist yet.</source>
        <translation>Loggfilen finns inte än.</translation>
    </message>
    <message>
        <source>It will be created the next time Tidewick checks your folders.</source>
        <translation>Den skapas nästa gång Tidewick kontrollerar dina mappar.</translation>
    </message>
    <message>
        <source>Sigh</source>
        <translation>Suck</translation>
    </message>
    <message>
        <source>Unable to open your text application.</source>
        <translation>Det gick inte att öppna ditt textprogram.</translation>
    </message>
    <message>
        <source>The application &apos;%1&apos; cannot be launched.</source>
        <translation>Programmet ”%1” kan inte startas.</translation>
    </message>
    <message>
        <source>Bummer!</source>
        <translation>Attans!</translation>
    </message>
    <message>
        <source>Use Default Editor</source>
        <translation>Använd standardredigeraren</translation>
    </message>
    <message>
        <source>No write permission to file &apos;%1&apos;.</source>
        <translation>Ingen skrivbehörighet till filen ”%1”.</translation>
    </message>
    <message>
        <source>The file may be locked or owned by a different user. Please select a different file.</source>
        <translation>Filen kan vara låst eller ägas av en annan användare. Välj en annan fil.</translation>
    </message>
    <message>
        <source>No write permission to create file &apos;%1&apos;.</source>
        <translation>Ingen skrivbehörighet för att skapa filen ”%1”.</translation>
    </message>
    <message>
        <source>The folder may be locked or owned by a different user. Please choose a different location.</source>
        <translation>Mappen kan vara låst eller ägas av en annan användare. Välj en annan plats.</translation>
    </message>
    <message>
        <source>Do you want to revert to the saved folder list?</source>
        <translation>Vill du återgå till den sparade mapplistan?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you revert to the saved folder list.</source>
        <translation>Dina ändringar går förlorade om du återgår till den sparade mapplistan.</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Återgå</translation>
    </message>
</context>
<context>
    <name>Launch</name>
    <message>
        <source>Unable to create Tidewick folder.</source>
        <translation>Det gick inte att skapa Tidewick-mappen.</translation>
    </message>
    <message>
        <source>Please check your &quot;Application Support&quot; folder inside your &quot;Library&quot; folder.</source>
        <translation>Kontrollera mappen ”Application Support” i din mapp ”Library”.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>Unable to save the folder settings.</source>
        <translation>Det gick inte att spara mappinställningarna.</translation>
    </message>
    <message>
        <source>Unable to read the folder settings.</source>
        <translation>Det gick inte att läsa mappinställningarna.</translation>
    </message>
    <message>
        <source>A check of your folders is running.</source>
        <translation>En kontroll av dina mappar pågår.</translation>
    </message>
    <message>
        <source>The checking client is storing what it found in the folder settings, so Tidewick cannot save just now. This usually takes a moment only. Wait tries again; Cancel leaves your changes unsaved, and you can save them later.</source>
        <translation>Kontrollprogrammet sparar det som hittades i mappinställningarna, så Tidewick kan inte spara just nu. Det brukar bara ta ett ögonblick. Vänta försöker igen; Avbryt lämnar dina ändringar osparade, och du kan spara dem senare.</translation>
    </message>
    <message>
        <source>The checking client is storing what it found in the folder settings, so Tidewick cannot read them just now. This usually takes a moment only. Wait tries again; Cancel leaves your folder list as it is.</source>
        <translation>Kontrollprogrammet sparar det som hittades i mappinställningarna, så Tidewick kan inte läsa dem just nu. Det brukar bara ta ett ögonblick. Vänta försöker igen; Avbryt lämnar mapplistan som den är.</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Vänta</translation>
    </message>
    <message>
        <source>Cannot create the file &apos;%1&apos;.</source>
        <translation>Det går inte att skapa filen ”%1”.</translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation>Spara inte</translation>
    </message>
    <message>
        <source>The folder list was saved.</source>
        <translation>Mapplistan sparades.</translation>
    </message>
    <message>
        <source>The earlier folder settings file, which Tidewick could not read, was kept as “%1” in the same folder.</source>
        <translation>Den tidigare filen med mappinställningar, som Tidewick inte kunde läsa, sparades som ”%1” i samma mapp.</translation>
    </message>
    <message>
        <source>The folder settings file “%1” could not be read when Tidewick started, and it could not be kept aside under another name (%2), so it was not replaced.</source>
        <translation>Filen med mappinställningar ”%1” kunde inte läsas när Tidewick startade, och den kunde inte läggas undan under ett annat namn (%2), så den ersattes inte.</translation>
    </message>
    <message>
        <source>Would you like to import the previous folder settings?</source>
        <translation>Vill du importera de tidigare mappinställningarna?</translation>
    </message>
    <message>
        <source>Importing will populate your database with the settings from the previous version of Tidewick.</source>
        <translation>Importen fyller din databas med inställningarna från den tidigare versionen av Tidewick.</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importera</translation>
    </message>
    <message>
        <source>The previous folder settings were not imported.</source>
        <translation>De tidigare mappinställningarna importerades inte.</translation>
    </message>
    <message>
        <source>Tidewick goes on without them and offers the import again at the next launch.</source>
        <translation>Tidewick fortsätter utan dem och erbjuder importen igen vid nästa start.</translation>
    </message>
    <message>
        <source>Would you like to remove the previous folder settings?</source>
        <translation>Vill du ta bort de tidigare mappinställningarna?</translation>
    </message>
    <message>
        <source>The previous folder setting files would be moved to the Trash.</source>
        <translation>De tidigare filerna med mappinställningar flyttas då till papperskorgen.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>The file “%1” was left as it is. Tidewick starts with an empty folder list; when you save, the unreadable file is first kept aside under a new name in the same folder.</source>
        <translation>Filen ”%1” lämnades som den är. Tidewick startar med en tom mapplista; när du sparar läggs den oläsbara filen först undan under ett nytt namn i samma mapp.</translation>
    </message>
    <message>
        <source>Your folder list was left as it is.</source>
        <translation>Din mapplista lämnades som den är.</translation>
    </message>
    <message>
        <source>Destination folder &apos;%1&apos; is inaccessible.</source>
        <translation>Målmappen ”%1” går inte att nå.</translation>
    </message>
    <message>
        <source>You should the edit the record for the folder &apos;%1&apos; which is using this folder as a destination.</source>
        <translation>Du bör redigera posten för mappen ”%1”, som använder den här mappen som mål.</translation>
    </message>
    <message>
        <source>Bummer!</source>
        <translation>Attans!</translation>
    </message>
    <message>
        <source>The application has been moved.</source>
        <translation>Programmet har flyttats.</translation>
    </message>
    <message>
        <source>No folder checking can be done if the Tidewick application was moved to a different place on your hard drive. This will be corrected when you quit.</source>
        <translation>Inga mappar kan kontrolleras om programmet Tidewick har flyttats till en annan plats på hårddisken. Detta rättas till när du avslutar.</translation>
    </message>
    <message>
        <source>Unsaved changes from the last session could not be restored.</source>
        <translation>Osparade ändringar från förra sessionen kunde inte återställas.</translation>
    </message>
    <message>
        <source>The file that held them was moved to the Trash.</source>
        <translation>Filen som innehöll dem flyttades till papperskorgen.</translation>
    </message>
    <message>
        <source>Would you like to restore the unsaved changes to the folder list?</source>
        <translation>Vill du återställa de osparade ändringarna i mapplistan?</translation>
    </message>
    <message>
        <source>Tidewick had to close on %1 (the desktop session ended) while the folder list had changes that were not saved. Restore puts the changed list back so that you can check it and save it; Discard moves the kept changes to the Trash.</source>
        <translation>Tidewick måste stängas %1 (skrivbordssessionen avslutades) medan mapplistan hade ändringar som inte var sparade. Återställ lägger tillbaka den ändrade listan så att du kan granska och spara den; Kasta flyttar de sparade ändringarna till papperskorgen.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Kasta</translation>
    </message>
</context>
<context>
    <name>Leftovers</name>
    <message>
        <source>Removed the Trash information %1 that a stopped check wrote for %2.</source>
        <translation>Tog bort papperskorgsinformationen %1 som en stoppad kontroll skrev för %2.</translation>
    </message>
    <message>
        <source>The complete copy of %1 that a stopped check made is at %2; the item itself is gone, so the copy was left there.</source>
        <translation>Den fullständiga kopian av %1 som en stoppad kontroll gjorde finns i %2; själva objektet är borta, så kopian lämnades kvar.</translation>
    </message>
    <message>
        <source>An unfinished copy of %1 that a stopped check made is at %2; the item itself is gone, so the copy was left there.</source>
        <translation>En ofullständig kopia av %1 som en stoppad kontroll gjorde finns i %2; själva objektet är borta, så kopian lämnades kvar.</translation>
    </message>
    <message>
        <source>The unfinished copy %1 of %2 could not be removed: %3.</source>
        <translation>Den ofullständiga kopian %1 av %2 kunde inte tas bort: %3.</translation>
    </message>
    <message>
        <source>Removed the complete copy %1 that a stopped check made of %2.</source>
        <translation>Tog bort den fullständiga kopian %1 som en stoppad kontroll gjorde av %2.</translation>
    </message>
    <message>
        <source>Removed the unfinished copy %1 that a stopped check made of %2.</source>
        <translation>Tog bort den ofullständiga kopian %1 som en stoppad kontroll gjorde av %2.</translation>
    </message>
</context>
<context>
    <name>LogFileDialog</name>
    <message>
        <source>Choose the Log File</source>
        <translation>Välj loggfil</translation>
    </message>
    <message>
        <source>Log File:</source>
        <translation>Loggfil:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Välj</translation>
    </message>
    <message>
        <source>Log files (*.log)</source>
        <translation>Loggfiler (*.log)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alla filer (*)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Folders</source>
        <translation>Mappar</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Schema</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Alternativ</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Aktivera</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Kontrollera nu</translation>
    </message>
    <message>
        <source>Checks every enabled folder now, showing the progress.</source>
        <translation>Kontrollerar alla påslagna mappar nu och visar förloppet.</translation>
    </message>
    <message>
        <source>While this is on, cron checks your folders after you quit Tidewick</source>
        <translation>När detta är på kontrollerar cron dina mappar efter att du avslutat Tidewick</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Sidor</translation>
    </message>
    <message>
        <source>The watched folders, the schedule and the options</source>
        <translation>De bevakade mapparna, schemat och alternativen</translation>
    </message>
    <message>
        <source>Your folders are checked on schedule while Tidewick is not open.</source>
        <translation>Dina mappar kontrolleras enligt schemat när Tidewick inte är öppet.</translation>
    </message>
    <message>
        <source>Checking is off: no folder is checked until you turn it on and quit.</source>
        <translation>Kontrollen är avstängd: ingen mapp kontrolleras förrän du slår på den och avslutar.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Kontrollerar…</translation>
    </message>
    <message>
        <source>About Tidewick</source>
        <translation>Om Tidewick</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Tidewick %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Keeps your folders tidy: watched folders with rules, checked on a schedule by cron.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Tidewick %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Håller ordning i dina mappar: bevakade mappar med regler, som cron kontrollerar enligt ett schema.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>MainWindowMenus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arkiv</translation>
    </message>
    <message>
        <source>&amp;Add Folder...</source>
        <translation>&amp;Lägg till mapp…</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Spara</translation>
    </message>
    <message>
        <source>&amp;Revert to Saved</source>
        <translation>Å&amp;tergå till sparad</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>A&amp;vsluta</translation>
    </message>
    <message>
        <source>F&amp;older</source>
        <translation>&amp;Mapp</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Inställningar…</translation>
    </message>
    <message>
        <source>&amp;Preview Next Check...</source>
        <translation>&amp;Förhandsgranska nästa kontroll…</translation>
    </message>
    <message>
        <source>Show in &amp;File Manager</source>
        <translation>Visa i fil&amp;hanteraren</translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation>&amp;Uppdatera</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Ta bort</translation>
    </message>
    <message>
        <source>&amp;Rule</source>
        <translation>&amp;Regel</translation>
    </message>
    <message>
        <source>&amp;Add Rule...</source>
        <translation>&amp;Lägg till regel…</translation>
    </message>
    <message>
        <source>&amp;Edit Rule...</source>
        <translation>&amp;Redigera regel…</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Kontroll</translation>
    </message>
    <message>
        <source>Check &amp;Now</source>
        <translation>Kontrollera &amp;nu</translation>
    </message>
    <message>
        <source>&amp;Restore Last Check...</source>
        <translation>Å&amp;terställ senaste kontrollen…</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fönster</translation>
    </message>
    <message>
        <source>&amp;Folders</source>
        <translation>&amp;Mappar</translation>
    </message>
    <message>
        <source>&amp;Schedule</source>
        <translation>&amp;Schema</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Alternativ</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hjälp</translation>
    </message>
    <message>
        <source>Tidewick &amp;Help</source>
        <translation>&amp;Hjälp för Tidewick</translation>
    </message>
    <message>
        <source>Tidewick &amp;Home Page</source>
        <translation>Tidewicks &amp;webbplats</translation>
    </message>
    <message>
        <source>Send Us &amp;E-mail</source>
        <translation>Skicka &amp;e-post till oss</translation>
    </message>
    <message>
        <source>Check for &amp;Update...</source>
        <translation>Sök efter &amp;uppdatering…</translation>
    </message>
    <message>
        <source>&amp;About Tidewick</source>
        <translation>&amp;Om Tidewick</translation>
    </message>
</context>
<context>
    <name>Mover</name>
    <message>
        <source>it changed while it was being copied to the other volume</source>
        <translation>det ändrades medan det kopierades till den andra volymen</translation>
    </message>
    <message>
        <source>the original could not be removed after copying it to the other volume (%1)</source>
        <translation>originalet kunde inte tas bort efter att det kopierats till den andra volymen (%1)</translation>
    </message>
    <message>
        <source>copying it to the other volume failed (%1)</source>
        <translation>det gick inte att kopiera det till den andra volymen (%1)</translation>
    </message>
    <message>
        <source>no free name was found in %1</source>
        <translation>inget ledigt namn hittades i %1</translation>
    </message>
</context>
<context>
    <name>MyTV</name>
    <message>
        <source>No folders yet.
Click + below or drop a folder here from your file manager.</source>
        <translation>Inga mappar än.
Klicka på + nedan eller släpp en mapp här från filhanteraren.</translation>
    </message>
</context>
<context>
    <name>OptionsPage</name>
    <message>
        <source>Show the checking client&apos;s progress in a window</source>
        <translation>Visa kontrollprogrammets förlopp i ett fönster</translation>
    </message>
    <message>
        <source>Write what the checking client does to a log file:</source>
        <translation>Skriv vad kontrollprogrammet gör till en loggfil:</translation>
    </message>
    <message>
        <source>Notify me when the schedule is handed to cron or taken back</source>
        <translation>Meddela mig när schemat lämnas över till cron eller tas tillbaka</translation>
    </message>
    <message>
        <source>Check for a newer version when Tidewick starts</source>
        <translation>Sök efter en nyare version när Tidewick startar</translation>
    </message>
    <message>
        <source>Show all warnings</source>
        <translation>Visa alla varningar</translation>
    </message>
    <message>
        <source>A window shows each check&apos;s progress and lets you stop it</source>
        <translation>Ett fönster visar varje kontrolls förlopp och låter dig stoppa den</translation>
    </message>
    <message>
        <source>The checking client writes a line for everything it does</source>
        <translation>Kontrollprogrammet skriver en rad för allt det gör</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>Loggfil</translation>
    </message>
    <message>
        <source>Where the checking client writes its log</source>
        <translation>Var kontrollprogrammet skriver sin logg</translation>
    </message>
    <message>
        <source>A desktop notification says when cron takes over the checks</source>
        <translation>En skrivbordsavisering talar om när cron tar över kontrollerna</translation>
    </message>
    <message>
        <source>Tidewick asks its home page whether a newer version exists</source>
        <translation>Tidewick frågar sin webbplats om det finns en nyare version</translation>
    </message>
    <message>
        <source>Show again the warnings you asked not to see</source>
        <translation>Visa igen de varningar du bett att slippa</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Kontroll</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Välj…</translation>
    </message>
    <message>
        <source>Choose where the checking client writes its log</source>
        <translation>Välj var kontrollprogrammet skriver sin logg</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Öppna logg</translation>
    </message>
    <message>
        <source>Open the log file in your text editor</source>
        <translation>Öppna loggfilen i din textredigerare</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Aviseringar</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Uppdateringar</translation>
    </message>
    <message>
        <source>Warnings</source>
        <translation>Varningar</translation>
    </message>
</context>
<context>
    <name>Plist</name>
    <message>
        <source>The file “%1” is too large to be a property list (more than 1 GiB).</source>
        <translation>Filen ”%1” är för stor för att vara en egenskapslista (mer än 1 GiB).</translation>
    </message>
    <message>
        <source>The data is not a property list (neither binary nor XML).</source>
        <translation>Datan är ingen egenskapslista (varken binär eller XML).</translation>
    </message>
    <message>
        <source>The file “%1” does not exist.</source>
        <translation>Filen ”%1” finns inte.</translation>
    </message>
    <message>
        <source>“%1” is a folder, not a property list file.</source>
        <translation>”%1” är en mapp, inte en egenskapslistfil.</translation>
    </message>
    <message>
        <source>The file “%1” could not be opened: %2</source>
        <translation>Filen ”%1” kunde inte öppnas: %2</translation>
    </message>
    <message>
        <source>The file “%1” could not be read: %2</source>
        <translation>Filen ”%1” kunde inte läsas: %2</translation>
    </message>
    <message>
        <source>The file “%1” could not be read. </source>
        <translation>Filen ”%1” kunde inte läsas. </translation>
    </message>
</context>
<context>
    <name>PlistText</name>
    <message>
        <source>The text “%1” holds half of a UTF-16 surrogate pair (U+%2 at character %3), which a property list cannot hold.</source>
        <translation>Texten ”%1” innehåller halva UTF-16-surrogatpar (U+%2 vid tecken %3), vilket en egenskapslista inte kan innehålla.</translation>
    </message>
</context>
<context>
    <name>PreviewModel</name>
    <message>
        <source>Item</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Åtgärd</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Orsak</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Storlek</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Ändrat</translation>
    </message>
</context>
<context>
    <name>PreviewPane</name>
    <message>
        <source>Preview</source>
        <translation>Förhandsgranska</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>List what the next check would do now, changing nothing</source>
        <translation>Lista vad nästa kontroll skulle göra nu, utan att ändra något</translation>
    </message>
    <message>
        <source>Stop the preview</source>
        <translation>Stoppa förhandsgranskningen</translation>
    </message>
    <message>
        <source>Show or hide the entries the preview could not look at</source>
        <translation>Visa eller dölj posterna som förhandsgranskningen inte kunde titta på</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Anteckningar</translation>
    </message>
    <message>
        <source>Entries the preview could not look at, and downloads left alone</source>
        <translation>Poster som förhandsgranskningen inte kunde titta på, och nedladdningar som lämnades orörda</translation>
    </message>
    <message>
        <source>Items the next check would act on</source>
        <translation>Objekt som nästa kontroll skulle åtgärda</translation>
    </message>
    <message>
        <source>Each item, what would happen to it, and why</source>
        <translation>Varje objekt, vad som skulle hända med det och varför</translation>
    </message>
    <message>
        <source>What the next check would do with this folder&apos;s items now. Nothing is changed.</source>
        <translation>Vad nästa kontroll skulle göra med mappens objekt just nu. Ingenting ändras.</translation>
    </message>
    <message>
        <source>Looking through %1 items...</source>
        <translation>Går igenom %1 objekt…</translation>
    </message>
    <message>
        <source>Stopped after looking through %1 items; the rows found so far are shown.</source>
        <translation>Stoppade efter att ha gått igenom %1 objekt; raderna som hittats hittills visas.</translation>
    </message>
    <message>
        <source>Nothing in this folder meets its rules now.</source>
        <translation>Ingenting i mappen uppfyller dess regler just nu.</translation>
    </message>
    <message>
        <source>The next check would act on 1 item of %1.</source>
        <translation>Nästa kontroll skulle åtgärda 1 av %1 objekt.</translation>
    </message>
    <message>
        <source>The next check would act on %1 items of %2.</source>
        <translation>Nästa kontroll skulle åtgärda %1 av %2 objekt.</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 anteckning</translation>
    </message>
    <message>
        <source>%1 notes</source>
        <translation>%1 anteckningar</translation>
    </message>
</context>
<context>
    <name>PreviewReason</name>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source> or </source>
        <translation> eller </translation>
    </message>
    <message>
        <source>any age</source>
        <translation>vilken ålder som helst</translation>
    </message>
    <message>
        <source>unchanged at %1</source>
        <translation>oförändrat vid %1</translation>
    </message>
    <message>
        <source>not modified for less than %1</source>
        <translation>inte ändrat på mindre än %1</translation>
    </message>
    <message>
        <source>not modified for %1</source>
        <translation>inte ändrat på %1</translation>
    </message>
    <message>
        <source>name does not contain &apos;%1&apos;</source>
        <translation>namnet innehåller inte &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name contains &apos;%1&apos;</source>
        <translation>namnet innehåller &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name does not start with &apos;%1&apos;</source>
        <translation>namnet börjar inte med &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name starts with &apos;%1&apos;</source>
        <translation>namnet börjar med &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name does not end with &apos;%1&apos;</source>
        <translation>namnet slutar inte med &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name ends with &apos;%1&apos;</source>
        <translation>namnet slutar med &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name is not &apos;%1&apos;</source>
        <translation>namnet är inte &apos;%1&apos;</translation>
    </message>
    <message>
        <source>name is &apos;%1&apos;</source>
        <translation>namnet är &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Flytta till papperskorgen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Radera</translation>
    </message>
    <message>
        <source>Nothing (no “Moved To” folder is set)</source>
        <translation>Ingenting (ingen ”Flyttas till”-mapp är angiven)</translation>
    </message>
    <message>
        <source>Move to %1</source>
        <translation>Flytta till %1</translation>
    </message>
    <message>
        <source>Nothing (unknown action)</source>
        <translation>Ingenting (okänd åtgärd)</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Reading the folder list…</source>
        <translation>Läser mapplistan…</translation>
    </message>
    <message>
        <source>Checking %1</source>
        <translation>Kontrollerar %1</translation>
    </message>
    <message>
        <source>Stopping…</source>
        <translation>Stoppar…</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nej</translation>
    </message>
</context>
<context>
    <name>Quit</name>
    <message>
        <source>Tidewick is not enabled.</source>
        <translation>Tidewick är inte aktiverat.</translation>
    </message>
    <message>
        <source>None of the folders will be scanned and no files will be touched until you turn on &quot;Enable&quot; and then quit Tidewick.</source>
        <translation>Inga mappar genomsöks och inga filer rörs förrän du slår på ”Aktivera” och sedan avslutar Tidewick.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Avsluta</translation>
    </message>
    <message>
        <source>on your own schedule (%1)</source>
        <translation>enligt ditt eget schema (%1)</translation>
    </message>
    <message>
        <source>according to schedule number %1, which this version of Tidewick does not know</source>
        <translation>enligt schema nummer %1, som den här versionen av Tidewick inte känner till</translation>
    </message>
    <message>
        <source>The checking process is scheduled through the built-in cron daemon, i.e. a standard UNIX background process.</source>
        <translation>Kontrollerna schemaläggs genom den inbyggda cron-tjänsten, alltså en vanlig UNIX-bakgrundsprocess.</translation>
    </message>
    <message>
        <source>NB. The current schedule is to check your folders %1.</source>
        <translation>Obs! Det nuvarande schemat är att kontrollera dina mappar %1.</translation>
    </message>
    <message>
        <source>Adding Tidewick to the cron table.</source>
        <translation>Lägger till Tidewick i cron-tabellen.</translation>
    </message>
    <message>
        <source>Tidewick could not add its schedule to the cron table.</source>
        <translation>Tidewick kunde inte lägga till sitt schema i cron-tabellen.</translation>
    </message>
    <message>
        <source>Your folders will not be checked until this is put right. Open Tidewick again, correct the schedule and quit.</source>
        <translation>Dina mappar kontrolleras inte förrän detta är åtgärdat. Öppna Tidewick igen, rätta schemat och avsluta.</translation>
    </message>
    <message>
        <source>Your folders will be checked without a log.</source>
        <translation>Dina mappar kontrolleras utan logg.</translation>
    </message>
    <message>
        <source>Open Tidewick again and choose a log file in a folder you can write to, or switch the log off.</source>
        <translation>Öppna Tidewick igen och välj en loggfil i en mapp du kan skriva till, eller stäng av loggen.</translation>
    </message>
    <message>
        <source>Folder list is empty - Tidewick will be disabled.</source>
        <translation>Mapplistan är tom – Tidewick inaktiveras.</translation>
    </message>
    <message>
        <source>You can re-enable Tidewick via the &quot;Enable&quot; option at the bottom of the main window.</source>
        <translation>Du kan aktivera Tidewick igen med alternativet ”Aktivera” längst ned i huvudfönstret.</translation>
    </message>
</context>
<context>
    <name>QuitSheetDialog</name>
    <message>
        <source>Do you want to save the changes you made to the folder list?</source>
        <translation>Vill du spara ändringarna du gjort i mapplistan?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don&apos;t save them.</source>
        <translation>Dina ändringar går förlorade om du inte sparar dem.</translation>
    </message>
    <message>
        <source>Save and Quit</source>
        <translation>Spara och avsluta</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message>
        <source>Don&apos;t Save</source>
        <translation>Spara inte</translation>
    </message>
</context>
<context>
    <name>Regie</name>
    <message>
        <source>No connection could be established.</source>
        <translation>Ingen anslutning kunde upprättas.</translation>
    </message>
    <message>
        <source>Please check your network settings and try again.</source>
        <translation>Kontrollera dina nätverksinställningar och försök igen.</translation>
    </message>
    <message>
        <source>Bummer!</source>
        <translation>Attans!</translation>
    </message>
    <message>
        <source>No connection could be established. Please check your network settings and try again.</source>
        <translation>Ingen anslutning kunde upprättas. Kontrollera dina nätverksinställningar och försök igen.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Tidsgränsen för begäran överskreds.</translation>
    </message>
    <message>
        <source>Redirected to an address that is not safe to follow.</source>
        <translation>Omdirigerades till en adress som inte är säker att följa.</translation>
    </message>
    <message>
        <source>The latest version is %1; you are currently using version %2. The new version is available for download now (%3).</source>
        <translation>Den senaste versionen är %1; du använder version %2. Den nya versionen kan laddas ned nu (%3).</translation>
    </message>
    <message>
        <source>No new version is available.</source>
        <translation>Ingen ny version finns.</translation>
    </message>
    <message>
        <source>Please check again later.</source>
        <translation>Försök igen senare.</translation>
    </message>
    <message>
        <source>Sigh</source>
        <translation>Suck</translation>
    </message>
    <message>
        <source>Cannot read update information.</source>
        <translation>Det går inte att läsa uppdateringsinformationen.</translation>
    </message>
    <message>
        <source>The XML file may be missing or incorrectly formatted. If this problem persist, please be so kind and notify the developers (Help &gt; Send Us E-mail).</source>
        <translation>XML-filen kan saknas eller vara felaktigt formaterad. Om problemet kvarstår får du gärna meddela utvecklarna (Hjälp &gt; Skicka e-post till oss).</translation>
    </message>
    <message>
        <source>The download address cannot be opened.</source>
        <translation>Nedladdningsadressen kan inte öppnas.</translation>
    </message>
    <message>
        <source>The update information names “%1”, which is not a web address. Tidewick opens only http and https addresses.</source>
        <translation>Uppdateringsinformationen anger ”%1”, som inte är en webbadress. Tidewick öppnar bara http- och https-adresser.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>RegistryImport</name>
    <message>
        <source>a rule of an unknown kind</source>
        <translation>en regel av okänt slag</translation>
    </message>
    <message>
        <source>an age rule with an unknown unit</source>
        <translation>en åldersregel med okänd enhet</translation>
    </message>
    <message>
        <source>a name rule with an unknown comparison</source>
        <translation>en namnregel med okänd jämförelse</translation>
    </message>
    <message>
        <source>Folder entry %1 has no path and was left out.</source>
        <translation>Mapposten %1 har ingen sökväg och utelämnades.</translation>
    </message>
    <message>
        <source>The folder “%1” has an unknown action and was left out.</source>
        <translation>Mappen ”%1” har en okänd åtgärd och utelämnades.</translation>
    </message>
    <message>
        <source>a rule that is not a dictionary</source>
        <translation>en regel som inte är en ordlista</translation>
    </message>
    <message>
        <source>The folder “%1” had %2, which was left out.</source>
        <translation>Mappen ”%1” hade %2, som utelämnades.</translation>
    </message>
    <message>
        <source>The previous folder settings are not a dictionary.</source>
        <translation>De tidigare mappinställningarna är ingen ordlista.</translation>
    </message>
    <message>
        <source>The previous folder settings were written by a version of Tidewick that this importer does not know.</source>
        <translation>De tidigare mappinställningarna skrevs av en version av Tidewick som det här importprogrammet inte känner till.</translation>
    </message>
    <message>
        <source>The folder list of the previous folder settings is not a list.</source>
        <translation>Mapplistan i de tidigare mappinställningarna är ingen lista.</translation>
    </message>
    <message>
        <source>Folder entry %1 is not a dictionary and was left out.</source>
        <translation>Mapposten %1 är ingen ordlista och utelämnades.</translation>
    </message>
    <message>
        <source>The previous folder settings “%1” cannot be read: %2</source>
        <translation>De tidigare mappinställningarna ”%1” kan inte läsas: %2</translation>
    </message>
</context>
<context>
    <name>RestoreDialog</name>
    <message>
        <source>the Trash</source>
        <translation>papperskorgen</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Återställ</translation>
    </message>
    <message>
        <source>Restore Last Check</source>
        <translation>Återställ senaste kontrollen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>Was in</source>
        <translation>Låg i</translation>
    </message>
    <message>
        <source>Is now in</source>
        <translation>Ligger nu i</translation>
    </message>
    <message>
        <source>Removed</source>
        <translation>Borttaget</translation>
    </message>
    <message>
        <source>Items the last check moved</source>
        <translation>Objekt som senaste kontrollen flyttade</translation>
    </message>
    <message>
        <source>Check the items to put back; Space checks or unchecks the selected one</source>
        <translation>Kryssa för objekten som ska läggas tillbaka; Blanksteg kryssar för eller av det markerade</translation>
    </message>
    <message>
        <source>What was put back</source>
        <translation>Vad som lades tillbaka</translation>
    </message>
    <message>
        <source>One line for each item: put back, put back under a new name, or why not</source>
        <translation>En rad för varje objekt: tillbakalagt, tillbakalagt under ett nytt namn, eller varför inte</translation>
    </message>
    <message>
        <source>Put the checked items back where they were</source>
        <translation>Lägg tillbaka de förkryssade objekten där de var</translation>
    </message>
    <message>
        <source>The record of the last check cannot be read: %1</source>
        <translation>Registreringen av senaste kontrollen kan inte läsas: %1</translation>
    </message>
    <message>
        <source>There is nothing to put back: no check has removed anything yet.</source>
        <translation>Det finns ingenting att lägga tillbaka: ingen kontroll har tagit bort något än.</translation>
    </message>
    <message>
        <source>There is nothing to put back: the last check moved nothing to the Trash or to a “Moved To” folder that is still there to restore.</source>
        <translation>Det finns ingenting att lägga tillbaka: senaste kontrollen flyttade ingenting till papperskorgen eller till en ”Flyttas till”-mapp som fortfarande finns kvar att återställa från.</translation>
    </message>
    <message>
        <source>The last check, on %1, moved these items. Choose the ones to put back where they were; an item whose name is taken there meanwhile comes back under a new name.</source>
        <translation>Senaste kontrollen, %1, flyttade de här objekten. Välj vilka som ska läggas tillbaka där de var; ett objekt vars namn har tagits där under tiden kommer tillbaka under ett nytt namn.</translation>
    </message>
    <message>
        <source>Nothing was put back: a check of your folders is running. Try again when it has ended.</source>
        <translation>Ingenting lades tillbaka: en kontroll av dina mappar pågår. Försök igen när den är klar.</translation>
    </message>
    <message>
        <source>Nothing was put back: %1</source>
        <translation>Ingenting lades tillbaka: %1</translation>
    </message>
    <message>
        <source>Everything you chose was put back.</source>
        <translation>Allt du valde lades tillbaka.</translation>
    </message>
    <message>
        <source>Nothing could be put back.</source>
        <translation>Ingenting kunde läggas tillbaka.</translation>
    </message>
    <message>
        <source>%1 of %2 items were put back.</source>
        <translation>%1 av %2 objekt lades tillbaka.</translation>
    </message>
    <message>
        <source>“%1” is back in %2.</source>
        <translation>”%1” är tillbaka i %2.</translation>
    </message>
    <message>
        <source>“%1” is back in %2 as “%3”, because its name was taken.</source>
        <translation>”%1” är tillbaka i %2 som ”%3”, eftersom namnet var upptaget.</translation>
    </message>
    <message>
        <source>“%1” was put back already.</source>
        <translation>”%1” har redan lagts tillbaka.</translation>
    </message>
    <message>
        <source>“%1” was deleted for good and cannot be put back.</source>
        <translation>”%1” raderades för gott och kan inte läggas tillbaka.</translation>
    </message>
    <message>
        <source>“%1” could not be put back: it is no longer in %2.</source>
        <translation>”%1” kunde inte läggas tillbaka: det finns inte längre i %2.</translation>
    </message>
    <message>
        <source>“%1” could not be put back: another item has taken its place in %2.</source>
        <translation>”%1” kunde inte läggas tillbaka: ett annat objekt har tagit dess plats i %2.</translation>
    </message>
    <message>
        <source>“%1” could not be put back: its folder %2 is gone and cannot be made again.</source>
        <translation>”%1” kunde inte läggas tillbaka: dess mapp %2 är borta och kan inte skapas igen.</translation>
    </message>
    <message>
        <source>“%1” could not be put back: %2.</source>
        <translation>”%1” kunde inte läggas tillbaka: %2.</translation>
    </message>
    <message>
        <source>“%1” was being moved when the check stopped; look for it in %2.</source>
        <translation>”%1” höll på att flyttas när kontrollen stoppades; leta efter det i %2.</translation>
    </message>
    <message>
        <source>(It may be offered again: %1)</source>
        <translation>(Det kan erbjudas igen: %1)</translation>
    </message>
</context>
<context>
    <name>Restorer</name>
    <message>
        <source>Put %1 back.</source>
        <translation>Lade tillbaka %1.</translation>
    </message>
    <message>
        <source>Put %1 back as %2, because its name is taken.</source>
        <translation>Lade tillbaka %1 som %2, eftersom namnet är upptaget.</translation>
    </message>
    <message>
        <source>%1 was put back already.</source>
        <translation>%1 har redan lagts tillbaka.</translation>
    </message>
    <message>
        <source>%1 was deleted for good and cannot be put back.</source>
        <translation>%1 raderades för gott och kan inte läggas tillbaka.</translation>
    </message>
    <message>
        <source>%1 cannot be put back: it is no longer at %2.</source>
        <translation>%1 kan inte läggas tillbaka: det finns inte längre i %2.</translation>
    </message>
    <message>
        <source>%1 cannot be put back: %2 is another item now.</source>
        <translation>%1 kan inte läggas tillbaka: %2 är ett annat objekt nu.</translation>
    </message>
    <message>
        <source>%1 cannot be put back: its folder cannot be made again.</source>
        <translation>%1 kan inte läggas tillbaka: dess mapp kan inte skapas igen.</translation>
    </message>
    <message>
        <source>%1 could not be put back: %2.</source>
        <translation>%1 kunde inte läggas tillbaka: %2.</translation>
    </message>
    <message>
        <source>%1 was being moved to %2 when the check stopped; look for it there.</source>
        <translation>%1 höll på att flyttas till %2 när kontrollen stoppades; leta efter det där.</translation>
    </message>
    <message>
        <source>A check is running; waiting for it to end.</source>
        <translation>En kontroll pågår; väntar på att den ska bli klar.</translation>
    </message>
    <message>
        <source>There is nothing to put back: no check has removed anything yet.</source>
        <translation>Det finns ingenting att lägga tillbaka: ingen kontroll har tagit bort något än.</translation>
    </message>
    <message>
        <source>Made the folder %1 again.</source>
        <translation>Skapade mappen %1 igen.</translation>
    </message>
</context>
<context>
    <name>Rule</name>
    <message>
        <source>%.*f minutes</source>
        <translation>%.*f minuter</translation>
    </message>
    <message>
        <source>%.*f hours</source>
        <translation>%.*f timmar</translation>
    </message>
    <message>
        <source>%.*f days</source>
        <translation>%.*f dagar</translation>
    </message>
    <message>
        <source>%.*f weeks</source>
        <translation>%.*f veckor</translation>
    </message>
    <message>
        <source>%.*f months</source>
        <translation>%.*f månader</translation>
    </message>
    <message>
        <source>%.*f years</source>
        <translation>%.*f år</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>Alltid</translation>
    </message>
    <message>
        <source>%.*f checks</source>
        <translation>%.*f kontroller</translation>
    </message>
    <message>
        <source>a minute</source>
        <translation>en minut</translation>
    </message>
    <message>
        <source>an hour</source>
        <translation>en timme</translation>
    </message>
    <message>
        <source>a day</source>
        <translation>en dag</translation>
    </message>
    <message>
        <source>a week</source>
        <translation>en vecka</translation>
    </message>
    <message>
        <source>a month</source>
        <translation>en månad</translation>
    </message>
    <message>
        <source>a year</source>
        <translation>ett år</translation>
    </message>
    <message>
        <source>1 check</source>
        <translation>1 kontroll</translation>
    </message>
    <message>
        <source>Not modified for </source>
        <translation>Inte ändrat på </translation>
    </message>
    <message>
        <source>they were not modified for </source>
        <translation>de inte har ändrats på </translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>innehåller inte</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>innehåller</translation>
    </message>
    <message>
        <source>does not start with</source>
        <translation>börjar inte med</translation>
    </message>
    <message>
        <source>starts with</source>
        <translation>börjar med</translation>
    </message>
    <message>
        <source>does not end with</source>
        <translation>slutar inte med</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>slutar med</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>är inte</translation>
    </message>
    <message>
        <source>is</source>
        <translation>är</translation>
    </message>
    <message>
        <source>Name %@ &apos;%@&apos;</source>
        <translation>Namnet %@ &apos;%@&apos;</translation>
    </message>
    <message>
        <source>their name %@ &apos;%@&apos;</source>
        <translation>deras namn %@ &apos;%@&apos;</translation>
    </message>
    <message>
        <source>does not contain</source>
        <comment>after if</comment>
        <translation>inte innehåller</translation>
    </message>
    <message>
        <source>does not start with</source>
        <comment>after if</comment>
        <translation>inte börjar med</translation>
    </message>
    <message>
        <source>does not end with</source>
        <comment>after if</comment>
        <translation>inte slutar med</translation>
    </message>
    <message>
        <source>is not</source>
        <comment>after if</comment>
        <translation>inte är</translation>
    </message>
</context>
<context>
    <name>RuleSheet</name>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Use this rule</source>
        <translation>Använd den här regeln</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Ålder</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Namn</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Annat</translation>
    </message>
    <message>
        <source>minutes</source>
        <translation>minuter</translation>
    </message>
    <message>
        <source>hours</source>
        <translation>timmar</translation>
    </message>
    <message>
        <source>days</source>
        <translation>dagar</translation>
    </message>
    <message>
        <source>weeks</source>
        <translation>veckor</translation>
    </message>
    <message>
        <source>months</source>
        <translation>månader</translation>
    </message>
    <message>
        <source>years</source>
        <translation>år</translation>
    </message>
    <message>
        <source>— no limit (always)</source>
        <translation>— ingen gräns (alltid)</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>kontroller</translation>
    </message>
    <message>
        <source>Not modified for</source>
        <translation>Inte ändrat på</translation>
    </message>
    <message>
        <source>0 means Always, whatever the item&apos;s age.</source>
        <translation>0 betyder Alltid, oavsett objektets ålder.</translation>
    </message>
    <message>
        <source>Counts the checks that found the item unchanged.</source>
        <translation>Räknar kontrollerna som fann objektet oförändrat.</translation>
    </message>
    <message>
        <source>is</source>
        <translation>är</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>innehåller</translation>
    </message>
    <message>
        <source>starts with</source>
        <translation>börjar med</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>slutar med</translation>
    </message>
    <message>
        <source>Negate (is not, does not contain, ...)</source>
        <translation>Negera (är inte, innehåller inte, …)</translation>
    </message>
    <message>
        <source>This kind of rule can&apos;t be edited here.</source>
        <translation>Den här sortens regel kan inte redigeras här.</translation>
    </message>
    <message>
        <source>Only rules that are on take part in checks.</source>
        <translation>Bara regler som är påslagna används i kontrollerna.</translation>
    </message>
    <message>
        <source>Whether the rule looks at an item&apos;s age or at its name</source>
        <translation>Om regeln tittar på ett objekts ålder eller på dess namn</translation>
    </message>
    <message>
        <source>How long an item must have been left unchanged; 0 means always</source>
        <translation>Hur länge ett objekt måste ha lämnats oförändrat; 0 betyder alltid</translation>
    </message>
    <message>
        <source>Unit of time</source>
        <translation>Tidsenhet</translation>
    </message>
    <message>
        <source>The unit of the time an item was not modified for</source>
        <translation>Enheten för tiden som ett objekt inte har ändrats</translation>
    </message>
    <message>
        <source>Name comparison</source>
        <translation>Namnjämförelse</translation>
    </message>
    <message>
        <source>How the item&apos;s name is compared with the text</source>
        <translation>Hur objektets namn jämförs med texten</translation>
    </message>
    <message>
        <source>Name text</source>
        <translation>Namntext</translation>
    </message>
    <message>
        <source>The text the item&apos;s name is compared with</source>
        <translation>Texten som objektets namn jämförs med</translation>
    </message>
    <message>
        <source>The rule holds for the items the comparison does not hold for</source>
        <translation>Regeln gäller för de objekt som jämförelsen inte gäller för</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Förhandsgranskning</translation>
    </message>
    <message>
        <source>The rule in words</source>
        <translation>Regeln i ord</translation>
    </message>
    <message>
        <source>Rule:</source>
        <translation>Regel:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Condition:</source>
        <translation>Villkor:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Förhandsgranskning:</translation>
    </message>
    <message>
        <source>Keep the rule as shown</source>
        <translation>Behåll regeln som den visas</translation>
    </message>
    <message>
        <source>Leave the rule as it was</source>
        <translation>Lämna regeln som den var</translation>
    </message>
    <message>
        <source>Type the text that item names are compared with.</source>
        <translation>Skriv texten som objektens namn jämförs med.</translation>
    </message>
    <message>
        <source>Names never contain &quot;/&quot;: remove it from the text.</source>
        <translation>Namn innehåller aldrig ”/”: ta bort det från texten.</translation>
    </message>
</context>
<context>
    <name>RuleTableModel</name>
    <message>
        <source>Only rules that are on take part in checks.</source>
        <translation>Bara regler som är påslagna används i kontrollerna.</translation>
    </message>
    <message>
        <source>Use the rule %1</source>
        <translation>Använd regeln %1</translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation>av okänt slag</translation>
    </message>
    <message>
        <source>Press Enter to change the rule.</source>
        <translation>Tryck Retur för att ändra regeln.</translation>
    </message>
    <message>
        <source>Rule of an unknown kind</source>
        <translation>Regel av okänt slag</translation>
    </message>
    <message>
        <source>On</source>
        <translation>På</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
</context>
<context>
    <name>Scanner</name>
    <message>
        <source>The folder %1 cannot be read: %2.</source>
        <translation>Mappen %1 kan inte läsas: %2.</translation>
    </message>
    <message>
        <source>%1 vanished while its folder was being listed.</source>
        <translation>%1 försvann medan dess mapp listades.</translation>
    </message>
    <message>
        <source>%1 cannot be read (%2); it was left alone.</source>
        <translation>%1 kan inte läsas (%2); det lämnades orört.</translation>
    </message>
    <message>
        <source>%1 is another volume mounted inside the folder; it was left alone.</source>
        <translation>%1 är en annan volym som är monterad i mappen; den lämnades orörd.</translation>
    </message>
    <message>
        <source>The folder %1 could not be read to the end (%2).</source>
        <translation>Mappen %1 kunde inte läsas till slutet (%2).</translation>
    </message>
    <message>
        <source>The folder %1 cannot be read (%2); it was left alone.</source>
        <translation>Mappen %1 kan inte läsas (%2); den lämnades orörd.</translation>
    </message>
    <message>
        <source>%1 vanished while the folder was being listed.</source>
        <translation>%1 försvann medan mappen listades.</translation>
    </message>
    <message>
        <source>The folder %1 was replaced while it was being listed; it was left alone.</source>
        <translation>Mappen %1 ersattes medan den listades; den lämnades orörd.</translation>
    </message>
</context>
<context>
    <name>SchedulePage</name>
    <message>
        <source>On a standard schedule:</source>
        <translation>Enligt ett standardschema:</translation>
    </message>
    <message>
        <source>On my own cron schedule:</source>
        <translation>Enligt mitt eget cron-schema:</translation>
    </message>
    <message>
        <source>Schedule %1</source>
        <translation>Schema %1</translation>
    </message>
    <message>
        <source>minute hour day month weekday</source>
        <translation>minut timme dag månad veckodag</translation>
    </message>
    <message>
        <source>After you quit Tidewick, cron starts the checking client on this schedule while &quot;Enable&quot; is on.</source>
        <translation>När du har avslutat Tidewick startar cron kontrollprogrammet enligt det här schemat så länge ”Aktivera” är på.</translation>
    </message>
    <message>
        <source>Start at minute</source>
        <translation>Starta vid minut</translation>
    </message>
    <message>
        <source>The minute of the hour the standard schedule starts at, 0 to 59</source>
        <translation>Minuten i timmen då standardschemat startar, 0 till 59</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>timme</translation>
    </message>
    <message>
        <source>The hour of the day a daily or longer schedule starts at, 0 to 23</source>
        <translation>Timmen på dygnet då ett dagligt eller längre schema startar, 0 till 23</translation>
    </message>
    <message>
        <source>day of the month</source>
        <translation>dag i månaden</translation>
    </message>
    <message>
        <source>The day of the month a monthly schedule starts on, 1 to 31</source>
        <translation>Dagen i månaden då ett månatligt schema startar, 1 till 31</translation>
    </message>
    <message>
        <source>Standard schedule</source>
        <translation>Standardschema</translation>
    </message>
    <message>
        <source>How often cron starts the checking client</source>
        <translation>Hur ofta cron startar kontrollprogrammet</translation>
    </message>
    <message>
        <source>Check on one of the standard schedules</source>
        <translation>Kontrollera enligt ett av standardschemana</translation>
    </message>
    <message>
        <source>Check on a schedule written as a crontab line</source>
        <translation>Kontrollera enligt ett schema skrivet som en crontab-rad</translation>
    </message>
    <message>
        <source>Own cron schedule</source>
        <translation>Eget cron-schema</translation>
    </message>
    <message>
        <source>Five fields separated by spaces: minute, hour, day of the month, month and day of the week</source>
        <translation>Fem fält åtskilda av blanksteg: minut, timme, dag i månaden, månad och veckodag</translation>
    </message>
    <message>
        <source>Start from the Standard Schedule</source>
        <translation>Utgå från standardschemat</translation>
    </message>
    <message>
        <source>Put the five cron fields of the standard schedule chosen above into your own schedule, to change from there</source>
        <translation>Fyll i de fem cron-fälten för standardschemat som valts ovan i ditt eget schema, för att ändra därifrån</translation>
    </message>
    <message>
        <source>Five fields separated by spaces: minute, hour, day of the month, month and day of the week, as in a crontab line (&quot;30 8 * * 1-5&quot; is 8:30 on weekdays).</source>
        <translation>Fem fält åtskilda av blanksteg: minut, timme, dag i månaden, månad och veckodag, som i en crontab-rad (”30 8 * * 1-5” är 8.30 på vardagar).</translation>
    </message>
    <message>
        <source>The crontab line starts with %1</source>
        <translation>Crontab-raden börjar med %1</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file “%1” could not be read (%2). The default settings apply, and changes will not be saved.</source>
        <translation>Inställningsfilen ”%1” kunde inte läsas (%2). Standardinställningarna gäller, och ändringar sparas inte.</translation>
    </message>
    <message>
        <source>it does not hold a list of settings</source>
        <translation>den innehåller ingen lista med inställningar</translation>
    </message>
    <message>
        <source>The settings file “%1” is damaged (%2). It was kept as “%3”, and the default settings apply.</source>
        <translation>Inställningsfilen ”%1” är skadad (%2). Den sparades som ”%3”, och standardinställningarna gäller.</translation>
    </message>
    <message>
        <source>no free name was found beside it</source>
        <translation>inget ledigt namn hittades bredvid den</translation>
    </message>
    <message>
        <source>The settings file “%1” is damaged (%2), and no copy of it could be kept (%3). The default settings apply, and changes will not be saved so that the file stays as it is.</source>
        <translation>Inställningsfilen ”%1” är skadad (%2), och ingen kopia av den kunde sparas (%3). Standardinställningarna gäller, och ändringar sparas inte så att filen förblir som den är.</translation>
    </message>
    <message>
        <source>The settings could not be saved because the settings file “%1” could not be read and is left as it is.</source>
        <translation>Inställningarna kunde inte sparas eftersom inställningsfilen ”%1” inte kunde läsas och lämnas som den är.</translation>
    </message>
    <message>
        <source>The settings could not be saved because the folder “%1” could not be created.</source>
        <translation>Inställningarna kunde inte sparas eftersom mappen ”%1” inte kunde skapas.</translation>
    </message>
</context>
<context>
    <name>Task</name>
    <message>
        <source>The program &quot;%1&quot; could not be started.</source>
        <translation>Programmet ”%1” kunde inte startas.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; did not finish in time and was stopped.</source>
        <translation>Programmet ”%1” blev inte klart i tid och stoppades.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; ended unexpectedly.</source>
        <translation>Programmet ”%1” avslutades oväntat.</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; failed (exit status %2).</source>
        <translation>Programmet ”%1” misslyckades (slutstatus %2).</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; failed (exit status %2): %3</source>
        <translation>Programmet ”%1” misslyckades (slutstatus %2): %3</translation>
    </message>
</context>
<context>
    <name>TrashCan</name>
    <message>
        <source>the Trash folder %1 cannot be made</source>
        <translation>papperskorgens mapp %1 kan inte skapas</translation>
    </message>
    <message>
        <source>%1 cannot be moved to the Trash: %2.</source>
        <translation>%1 kan inte flyttas till papperskorgen: %2.</translation>
    </message>
</context>
<context>
    <name>UpdateInfo</name>
    <message>
        <source>The update information is not a dictionary.</source>
        <translation>Uppdateringsinformationen är ingen ordlista.</translation>
    </message>
    <message>
        <source>The update information gives no download address.</source>
        <translation>Uppdateringsinformationen anger ingen nedladdningsadress.</translation>
    </message>
</context>
<context>
    <name>UpdateWindow</name>
    <message>
        <source>Download</source>
        <translation>Ladda ned</translation>
    </message>
    <message>
        <source>A New Version of Tidewick</source>
        <translation>En ny version av Tidewick</translation>
    </message>
    <message>
        <source>Open the download page in your web browser</source>
        <translation>Öppna nedladdningssidan i webbläsaren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Stäng</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Versionsinformation:</translation>
    </message>
</context>
<context>
    <name>VChess</name>
    <message>
        <source>The schedule names in %1 are not a list.</source>
        <translation>Schemanamnen i %1 är ingen lista.</translation>
    </message>
</context>
<context>
    <name>VLimit</name>
    <message>
        <source>A value of type %1 has no number to compare with the limit %2.</source>
        <translation>Ett värde av typen %1 har inget tal att jämföra med gränsen %2.</translation>
    </message>
</context>
<context>
    <name>Wolf</name>
    <message>
        <source>Folders checked</source>
        <translation>Mappar kontrollerade</translation>
    </message>
    <message>
        <source>Tidewick checked your watched folders and tidied what their rules asked for.</source>
        <translation>Tidewick kontrollerade dina bevakade mappar och städade det som reglerna bad om.</translation>
    </message>
    <message>
        <source>Items removed</source>
        <translation>Objekt borttagna</translation>
    </message>
    <message>
        <source>Tidewick removed items from your watched folders. Open Tidewick to see what was done.</source>
        <translation>Tidewick tog bort objekt från dina bevakade mappar. Öppna Tidewick för att se vad som gjordes.</translation>
    </message>
    <message>
        <source>Folder missing</source>
        <translation>Mapp saknas</translation>
    </message>
    <message>
        <source>A watched folder could not be found and was left out of the check. Open Tidewick to find it again.</source>
        <translation>En bevakad mapp kunde inte hittas och hoppades över i kontrollen. Öppna Tidewick för att hitta den igen.</translation>
    </message>
    <message>
        <source>Checking scheduled</source>
        <translation>Kontroller schemalagda</translation>
    </message>
    <message>
        <source>Tidewick handed your schedule to cron; your folders will be checked while Tidewick is not running.</source>
        <translation>Tidewick lämnade över ditt schema till cron; dina mappar kontrolleras när Tidewick inte körs.</translation>
    </message>
    <message>
        <source>Checking paused</source>
        <translation>Kontroller pausade</translation>
    </message>
    <message>
        <source>Tidewick took your schedule back from cron; your folders are not checked in the background while Tidewick is open.</source>
        <translation>Tidewick tog tillbaka ditt schema från cron; dina mappar kontrolleras inte i bakgrunden medan Tidewick är öppet.</translation>
    </message>
    <message>
        <source>The notification texts could not be read. %1</source>
        <translation>Aviseringstexterna kunde inte läsas. %1</translation>
    </message>
    <message>
        <source>The notification texts are not a list of messages.</source>
        <translation>Aviseringstexterna är ingen lista med meddelanden.</translation>
    </message>
    <message>
        <source>There are no notification texts.</source>
        <translation>Det finns inga aviseringstexter.</translation>
    </message>
    <message>
        <source>There is no notification number %1.</source>
        <translation>Det finns ingen avisering nummer %1.</translation>
    </message>
</context>
<context>
    <name>XmlPlistReader</name>
    <message>
        <source>Line %1: %2</source>
        <translation>Rad %1: %2</translation>
    </message>
    <message>
        <source>the XML is malformed (%1).</source>
        <translation>XML-koden är felaktig (%1).</translation>
    </message>
    <message>
        <source>unexpected text “%1”.</source>
        <translation>oväntad text ”%1”.</translation>
    </message>
    <message>
        <source>the document ends too early.</source>
        <translation>dokumentet tar slut för tidigt.</translation>
    </message>
    <message>
        <source>the text “%1” holds half of a UTF-16 surrogate pair (U+%2 at character %3).</source>
        <translation>texten ”%1” innehåller halva UTF-16-surrogatpar (U+%2 vid tecken %3).</translation>
    </message>
    <message>
        <source>&lt;%1&gt; must be empty.</source>
        <translation>&lt;%1&gt; måste vara tomt.</translation>
    </message>
    <message>
        <source>Line 1: the document is empty.</source>
        <translation>Rad 1: dokumentet är tomt.</translation>
    </message>
    <message>
        <source>the property list holds no value.</source>
        <translation>egenskapslistan innehåller inget värde.</translation>
    </message>
    <message>
        <source>&lt;plist&gt; holds more than one value.</source>
        <translation>&lt;plist&gt; innehåller mer än ett värde.</translation>
    </message>
    <message>
        <source>the property list nests containers deeper than %1 levels.</source>
        <translation>egenskapslistan nästlar behållare djupare än %1 nivåer.</translation>
    </message>
    <message>
        <source>&lt;key&gt; is allowed only in a &lt;dict&gt;.</source>
        <translation>&lt;key&gt; är bara tillåtet i en &lt;dict&gt;.</translation>
    </message>
    <message>
        <source>&lt;%1&gt; is not a property list element.</source>
        <translation>&lt;%1&gt; är inget element i en egenskapslista.</translation>
    </message>
    <message>
        <source>“%1” is not a valid integer.</source>
        <translation>”%1” är inget giltigt heltal.</translation>
    </message>
    <message>
        <source>“%1” is not a valid real.</source>
        <translation>”%1” är inget giltigt flyttal.</translation>
    </message>
    <message>
        <source>“%1” is not a valid date (YYYY-MM-DDTHH:MM:SSZ, or shorter from the end).</source>
        <translation>”%1” är inget giltigt datum (YYYY-MM-DDTHH:MM:SSZ, eller kortare från slutet).</translation>
    </message>
    <message>
        <source>the &lt;data&gt; element is not valid base64.</source>
        <translation>elementet &lt;data&gt; är inte giltig base64.</translation>
    </message>
    <message>
        <source>expected &lt;key&gt; in a &lt;dict&gt;, found &lt;%1&gt;.</source>
        <translation>väntade &lt;key&gt; i en &lt;dict&gt;, hittade &lt;%1&gt;.</translation>
    </message>
    <message>
        <source>the key “%1” has no value.</source>
        <translation>nyckeln ”%1” har inget värde.</translation>
    </message>
</context>
<context>
    <name>XmlPlistWriter</name>
    <message>
        <source>The text “%1” contains the character U+%2, which an XML property list cannot hold.</source>
        <translation>Texten ”%1” innehåller tecknet U+%2, som en XML-egenskapslista inte kan innehålla.</translation>
    </message>
    <message>
        <source>A property list with a null value cannot be written as XML.</source>
        <translation>En egenskapslista med ett nullvärde kan inte skrivas som XML.</translation>
    </message>
    <message>
        <source>The date %1 cannot be written in an XML property list.</source>
        <translation>Datumet %1 kan inte skrivas i en XML-egenskapslista.</translation>
    </message>
    <message>
        <source>The property list nests containers deeper than %1 levels.</source>
        <translation>Egenskapslistan nästlar behållare djupare än %1 nivåer.</translation>
    </message>
    <message>
        <source>The property list would take more than %1 MiB as XML, so it is not written: it refers to the same containers many times over, and XML has to spell out each of them every time.</source>
        <translation>Egenskapslistan skulle ta mer än %1 MiB som XML, så den skrivs inte: den hänvisar till samma behållare många gånger om, och XML måste skriva ut var och en av dem varje gång.</translation>
    </message>
    <message>
        <source>The property list could not be written as XML.</source>
        <translation>Egenskapslistan kunde inte skrivas som XML.</translation>
    </message>
</context>
<context>
    <name>check</name>
    <message>
        <source>every minute</source>
        <translation>varje minut</translation>
    </message>
    <message>
        <source>every 5 minutes</source>
        <translation>var 5:e minut</translation>
    </message>
    <message>
        <source>every 10 minutes</source>
        <translation>var 10:e minut</translation>
    </message>
    <message>
        <source>every 15 minutes</source>
        <translation>var 15:e minut</translation>
    </message>
    <message>
        <source>every 30 minutes</source>
        <translation>var 30:e minut</translation>
    </message>
    <message>
        <source>once an hour</source>
        <translation>en gång i timmen</translation>
    </message>
    <message>
        <source>every 2 hours</source>
        <translation>varannan timme</translation>
    </message>
    <message>
        <source>every 3 hours</source>
        <translation>var 3:e timme</translation>
    </message>
    <message>
        <source>every 6 hours</source>
        <translation>var 6:e timme</translation>
    </message>
    <message>
        <source>twice a day</source>
        <translation>två gånger om dagen</translation>
    </message>
    <message>
        <source>once a day</source>
        <translation>en gång om dagen</translation>
    </message>
    <message>
        <source>every other day</source>
        <translation>varannan dag</translation>
    </message>
    <message>
        <source>once a week</source>
        <translation>en gång i veckan</translation>
    </message>
    <message>
        <source>every 2 weeks</source>
        <translation>varannan vecka</translation>
    </message>
    <message>
        <source>once a month</source>
        <translation>en gång i månaden</translation>
    </message>
    <message>
        <source>every minute, on every day of the month</source>
        <translation>varje minut, varje dag i månaden</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Keeps your folders tidy: watched folders with rules, checked on a schedule.</source>
        <translation>Håller ordning i dina mappar: bevakade mappar med regler, som kontrolleras enligt ett schema.</translation>
    </message>
    <message>
        <source>Tidewick could not read your settings.</source>
        <translation>Tidewick kunde inte läsa dina inställningar.</translation>
    </message>
    <message>
        <source>Your settings could not be saved.</source>
        <translation>Dina inställningar kunde inte sparas.</translation>
    </message>
</context>
</TS>
