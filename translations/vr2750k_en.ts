<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>cli</name>
    <message>
        <source>%1; several boards may be answering</source>
        <translation>%1; several boards may be answering</translation>
    </message>
    <message>
        <source>address read: %1 (scan finds each)</source>
        <translation>address read: %1 (scan finds each)</translation>
    </message>
    <message>
        <source>address read: %1</source>
        <translation>address read: %1</translation>
    </message>
    <message>
        <source>address %1 answers</source>
        <translation>address %1 answers</translation>
    </message>
    <message>
        <source>address %1: %2</source>
        <translation>address %1: %2</translation>
    </message>
    <message>
        <source>no board at %1: %2; nothing changed</source>
        <translation>no board at %1: %2; nothing changed</translation>
    </message>
    <message>
        <source>%1; nothing changed</source>
        <translation>%1; nothing changed</translation>
    </message>
    <message>
        <source>address %1 is taken; nothing changed</source>
        <translation>address %1 is taken; nothing changed</translation>
    </message>
    <message>
        <source>address change</source>
        <translation>address change</translation>
    </message>
    <message>
        <source>address change %1 -&gt; %2 not confirmed: the change: %3; then %4</source>
        <translation>address change %1 -&gt; %2 not confirmed: the change: %3; then %4</translation>
    </message>
    <message>
        <source>address change %1 -&gt; %2 not confirmed: the change: %3; then %4, %5</source>
        <translation>address change %1 -&gt; %2 not confirmed: the change: %3; then %4, %5</translation>
    </message>
    <message>
        <source>scanning %1 baud: %2, %3 found, at most %4 left</source>
        <translation>scanning %1 baud: %2, %3 found, at most %4 left</translation>
    </message>
    <message>
        <source>cannot set %1 baud on %2</source>
        <translation>cannot set %1 baud on %2</translation>
    </message>
    <message>
        <source>address read</source>
        <translation>address read</translation>
    </message>
    <message>
        <source>the address read&apos;s replies collide (%1), several boards may be answering</source>
        <translation>the address read&apos;s replies collide (%1), several boards may be answering</translation>
    </message>
    <message>
        <source>the address read: %1</source>
        <translation>the address read: %1</translation>
    </message>
    <message>
        <source>%1 baud: %2; trying addresses %3 to %4, at most %5</source>
        <translation>%1 baud: %2; trying addresses %3 to %4, at most %5</translation>
    </message>
    <message>
        <source>address %1 (%2 to %3)</source>
        <translation>address %1 (%2 to %3)</translation>
    </message>
    <message>
        <source>address %1 at %2 baud: %3; several boards may be answering at this address</source>
        <translation>address %1 at %2 baud: %3; several boards may be answering at this address</translation>
    </message>
    <message>
        <source>interrupted, %1 found before</source>
        <translation>interrupted, %1 found before</translation>
    </message>
    <message>
        <source>no board answered</source>
        <translation>no board answered</translation>
    </message>
    <message>
        <source>1 attempt</source>
        <translation>1 attempt</translation>
    </message>
    <message>
        <source>%1 attempts</source>
        <translation>%1 attempts</translation>
    </message>
    <message>
        <source>the port failed (adapter unplugged?)</source>
        <translation>the port failed (adapter unplugged?)</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>good reply</source>
        <translation>good reply</translation>
    </message>
    <message>
        <source>the board refused: exception %1 (%2)</source>
        <translation>the board refused: exception %1 (%2)</translation>
    </message>
    <message>
        <source>no reply (%1)</source>
        <translation>no reply (%1)</translation>
    </message>
    <message>
        <source>incomplete reply (%1)</source>
        <translation>incomplete reply (%1)</translation>
    </message>
    <message>
        <source>reply with a bad CRC (%1)</source>
        <translation>reply with a bad CRC (%1)</translation>
    </message>
    <message>
        <source>reply from another address (%1) (%2)</source>
        <translation>reply from another address (%1) (%2)</translation>
    </message>
    <message>
        <source>malformed reply (%1)</source>
        <translation>malformed reply (%1)</translation>
    </message>
    <message>
        <source>ROW is the register&apos;s row as the window numbers it (settings: 6 to 23); NAME is
its name as read prints it. set makes the window&apos;s checks, writes, then reads
the register back; rows 10 and 14, live readings the window cannot write, are
refused. The value printed is the word the board holds, as set writes it
back, and where the window shows it otherwise that too:
-0.01 (the window shows 0.00).
</source>
        <translation>ROW is the register&apos;s row as the window numbers it (settings: 6 to 23); NAME is
its name as read prints it. set makes the window&apos;s checks, writes, then reads
the register back; rows 10 and 14, live readings the window cannot write, are
refused. The value printed is the word the board holds, as set writes it
back, and where the window shows it otherwise that too:
-0.01 (the window shows 0.00).
</translation>
    </message>
    <message>
        <source>this overview, or one command&apos;s options</source>
        <translation>this overview, or one command&apos;s options</translation>
    </message>
    <message>
        <source>the serial ports present, with their COM numbers</source>
        <translation>the serial ports present, with their COM numbers</translation>
    </message>
    <message>
        <source>the 24 registers, named and scaled</source>
        <translation>the 24 registers, named and scaled</translation>
    </message>
    <message>
        <source>Values are what the board holds, written as set writes them back; where the
window shows a word otherwise (0xFFFF shows as zero) the line says so.
  --json   one JSON object: address, the 24 values by name, the 24 words, and
           &quot;window&quot;, the 24 values as the window shows them
  --csv    a header row and one row: the 24 values, then the 24 words
</source>
        <translation>Values are what the board holds, written as set writes them back; where the
window shows a word otherwise (0xFFFF shows as zero) the line says so.
  --json   one JSON object: address, the 24 values by name, the 24 words, and
           &quot;window&quot;, the 24 values as the window shows them
  --csv    a header row and one row: the 24 values, then the 24 words
</translation>
    </message>
    <message>
        <source>one register&apos;s value</source>
        <translation>one register&apos;s value</translation>
    </message>
    <message>
        <source>write one setting and verify it</source>
        <translation>write one setting and verify it</translation>
    </message>
    <message>
        <source>read the board&apos;s address, or change it and confirm</source>
        <translation>read the board&apos;s address, or change it and confirm</translation>
    </message>
    <message>
        <source>Without --set: asks the board on the line for its address (the request goes to
address 250, which every board answers: with several boards on one line their
answers collide, it says several boards may be answering; use scan there).
  --set NEW   change the address of the board at --address to NEW (1 to 250):
              only when a board answers at --address and none at NEW; confirmed
              when the board answers the change or, that answer lost, when
              --address falls silent and NEW answers
</source>
        <translation>Without --set: asks the board on the line for its address (the request goes to
address 250, which every board answers: with several boards on one line their
answers collide, it says several boards may be answering; use scan there).
  --set NEW   change the address of the board at --address to NEW (1 to 250):
              only when a board answers at --address and none at NEW; confirmed
              when the board answers the change or, that answer lost, when
              --address falls silent and NEW answers
</translation>
    </message>
    <message>
        <source>the soil-temperature probe voltage</source>
        <translation>the soil-temperature probe voltage</translation>
    </message>
    <message>
        <source>the probe calibration numbers for rows 7 and 8</source>
        <translation>the probe calibration numbers for rows 7 and 8</translation>
    </message>
    <message>
        <source>  --ul V, --uh V     the probe voltage at the low and the high reference; the one
                     not given is read from the board now (give at least one)
  --rl OHM, --rh OHM the resistance at the low and high reference
                     (default 107.79 and 119.4)
</source>
        <translation>  --ul V, --uh V     the probe voltage at the low and the high reference; the one
                     not given is read from the board now (give at least one)
  --rl OHM, --rh OHM the resistance at the low and high reference
                     (default 107.79 and 119.4)
</translation>
    </message>
    <message>
        <source>the 18 settings as a profile</source>
        <translation>the 18 settings as a profile</translation>
    </message>
    <message>
        <source>Writes the profile to FILE, or to standard output. A link is followed: the
file it leads to is replaced whole, through a temporary file beside it; a
dangling link or anything but a regular file is refused before the board is
read. A word the window could not write is written with a comment saying so;
apply refuses it.
</source>
        <translation>Writes the profile to FILE, or to standard output. A link is followed: the
file it leads to is replaced whole, through a temporary file beside it; a
dangling link or anything but a regular file is refused before the board is
read. A word the window could not write is written with a comment saying so;
apply refuses it.
</translation>
    </message>
    <message>
        <source>write a profile&apos;s settings, each verified</source>
        <translation>write a profile&apos;s settings, each verified</translation>
    </message>
    <message>
        <source>Every setting is checked before anything is sent, as the window checks it (lines
for rows 10 and 14 are refused); each is verified by reading it back; the first
failure stops it.
  --dry-run   show the frames, send nothing
</source>
        <translation>Every setting is checked before anything is sent, as the window checks it (lines
for rows 10 and 14 are refused); each is verified by reading it back; the first
failure stops it.
  --dry-run   show the frames, send nothing
</translation>
    </message>
    <message>
        <source>find the boards on the bus</source>
        <translation>find the boards on the bus</translation>
    </message>
    <message>
        <source>At each speed one address read (address 250, which every board answers): no
answer, nothing there; one board&apos;s answer, its address. Where the answers
collide (several boards may be answering), the addresses are tried one by one
at that speed. The plan and the longest it takes go to standard error first.
  --baud LIST|all   the baud rates to try (default: --baud)
  --from N, --to N  the addresses tried where answers collide (default 1 to 247)
No retries unless --retries is given.
</source>
        <translation>At each speed one address read (address 250, which every board answers): no
answer, nothing there; one board&apos;s answer, its address. Where the answers
collide (several boards may be answering), the addresses are tried one by one
at that speed. The plan and the longest it takes go to standard error first.
  --baud LIST|all   the baud rates to try (default: --baud)
  --from N, --to N  the addresses tried where answers collide (default 1 to 247)
No retries unless --retries is given.
</translation>
    </message>
    <message>
        <source>poll cyclically; Ctrl-C ends it with a summary</source>
        <translation>poll cyclically; Ctrl-C ends it with a summary</translation>
    </message>
    <message>
        <source>  --interval MS   time between polls (default 1000)
  --count N       stop after N polls
  --csv FILE      also write every good poll to FILE: the time, the 24 values,
                  then the 24 words
Each poll is sent once (no --retries) and what came back is counted.
</source>
        <translation>  --interval MS   time between polls (default 1000)
  --count N       stop after N polls
  --csv FILE      also write every good poll to FILE: the time, the 24 values,
                  then the 24 words
Each poll is sent once (no --retries) and what came back is counted.
</translation>
    </message>
    <message>
        <source>Options of every command that talks to the board:
  --port DEVICE|COMn   the serial port (default COM1; COMn as the window resolves it)
  --baud N             2400, 4800, 9600, 19200 or 38400 (default 9600)
  --address N          the board&apos;s address, 1 to 255 (default 1)
  --timeout MS         how long to wait for a reply (default 500)
  --retries N          requests sent again after no reply or a bad one (default 2)
  -v, --verbose        every frame as hex with a time stamp on standard error
</source>
        <translation>Options of every command that talks to the board:
  --port DEVICE|COMn   the serial port (default COM1; COMn as the window resolves it)
  --baud N             2400, 4800, 9600, 19200 or 38400 (default 9600)
  --address N          the board&apos;s address, 1 to 255 (default 1)
  --timeout MS         how long to wait for a reply (default 500)
  --retries N          requests sent again after no reply or a bad one (default 2)
  -v, --verbose        every frame as hex with a time stamp on standard error
</translation>
    </message>
    <message>
        <source>usage: vr2750k COMMAND [OPTIONS]

The VR2750K board from the command line.

Commands:
</source>
        <translation>usage: vr2750k COMMAND [OPTIONS]

The VR2750K board from the command line.

Commands:
</translation>
    </message>
    <message>
        <source>Options of every command:
  --lang en|zh         messages in English or Chinese (default: lang= of
                       the settings file, else English, with the refusals
                       in Chinese on a Chinese locale)
</source>
        <translation>Options of every command:
  --lang en|zh         messages in English or Chinese (default: lang= of
                       the settings file, else English, with the refusals
                       in Chinese on a Chinese locale)
</translation>
    </message>
    <message>
        <source>Exit status: 0 done; 1 the board did not answer, refused, or a verification failed;
2 bad usage or bad input (nothing sent); 3 the port could not be opened;
4 the output could not be written (a full disk). A closed pipe ends it by SIGPIPE.
vr2750k help COMMAND shows one command&apos;s options; man vr2750k tells more.
</source>
        <translation>Exit status: 0 done; 1 the board did not answer, refused, or a verification failed;
2 bad usage or bad input (nothing sent); 3 the port could not be opened;
4 the output could not be written (a full disk). A closed pipe ends it by SIGPIPE.
vr2750k help COMMAND shows one command&apos;s options; man vr2750k tells more.
</translation>
    </message>
    <message>
        <source>usage: vr2750k %1</source>
        <translation>usage: vr2750k %1</translation>
    </message>
    <message>
        <source>%1.</source>
        <extracomment>A command&apos;s summary as a sentence of its help.</extracomment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see vr2750k help)</source>
        <translation>unknown command &quot;%1&quot; (see vr2750k help)</translation>
    </message>
    <message>
        <source>cannot open %1: no such port (is the adapter plugged in?)</source>
        <translation>cannot open %1: no such port (is the adapter plugged in?)</translation>
    </message>
    <message>
        <source>cannot open %1: the port is in use by another program</source>
        <translation>cannot open %1: the port is in use by another program</translation>
    </message>
    <message>
        <source>cannot open %1: no rights to the port</source>
        <translation>cannot open %1: no rights to the port</translation>
    </message>
    <message>
        <source>cannot open %1: no rights to the port; %2</source>
        <translation>cannot open %1: no rights to the port; %2</translation>
    </message>
    <message>
        <source>cannot open %1: the name of its lock file (%2) is too long; name the device by a shorter path or link</source>
        <translation>cannot open %1: the name of its lock file (%2) is too long; name the device by a shorter path or link</translation>
    </message>
    <message>
        <source>cannot open %1: not a serial port</source>
        <translation>cannot open %1: not a serial port</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>polls %1, good replies %2, timeouts %3, CRC errors %4, exceptions %5, replies from another address %6</source>
        <translation>polls %1, good replies %2, timeouts %3, CRC errors %4, exceptions %5, replies from another address %6</translation>
    </message>
    <message>
        <source>, malformed %1</source>
        <translation>, malformed %1</translation>
    </message>
    <message>
        <source>response time: no replies</source>
        <translation>response time: no replies</translation>
    </message>
    <message>
        <source>response time ms: min %1, median %2, p99 %3, max %4</source>
        <translation>response time ms: min %1, median %2, p99 %3, max %4</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>%1 takes %2, not &quot;%3&quot;</source>
        <translation>%1 takes %2, not &quot;%3&quot;</translation>
    </message>
    <message>
        <source>one of 2400, 4800, 9600, 19200, 38400</source>
        <translation>one of 2400, 4800, 9600, 19200, 38400</translation>
    </message>
    <message>
        <source>a device or COMn</source>
        <translation>a device or COMn</translation>
    </message>
    <message>
        <source>baud rates from 2400, 4800, 9600, 19200, 38400 (comma-separated) or all</source>
        <translation>baud rates from 2400, 4800, 9600, 19200, 38400 (comma-separated) or all</translation>
    </message>
    <message>
        <source>a device address from 1 to 255</source>
        <translation>a device address from 1 to 255</translation>
    </message>
    <message>
        <source>milliseconds from 1 to 60000</source>
        <translation>milliseconds from 1 to 60000</translation>
    </message>
    <message>
        <source>option --retries does not go with monitor: each poll is sent once, and what came back is counted</source>
        <translation>option --retries does not go with monitor: each poll is sent once, and what came back is counted</translation>
    </message>
    <message>
        <source>a count from 0 to 100</source>
        <translation>a count from 0 to 100</translation>
    </message>
    <message>
        <source>a file name</source>
        <translation>a file name</translation>
    </message>
    <message>
        <source>a device address from 1 to 250</source>
        <translation>a device address from 1 to 250</translation>
    </message>
    <message>
        <source>milliseconds from 10 to 3600000</source>
        <translation>milliseconds from 10 to 3600000</translation>
    </message>
    <message>
        <source>a count of polls from 1 on</source>
        <translation>a count of polls from 1 on</translation>
    </message>
    <message>
        <source>en or zh</source>
        <translation>en or zh</translation>
    </message>
    <message>
        <source>unknown option %1 (see vr2750k help)</source>
        <translation>unknown option %1 (see vr2750k help)</translation>
    </message>
    <message>
        <source>option %1 needs a value</source>
        <translation>option %1 needs a value</translation>
    </message>
    <message>
        <source>option %1 takes no value</source>
        <translation>option %1 takes no value</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>help takes one command</source>
        <translation>help takes one command</translation>
    </message>
    <message>
        <source>option %1 does not go with %2</source>
        <translation>option %1 does not go with %2</translation>
    </message>
    <message>
        <source>--json and --csv do not go together</source>
        <translation>--json and --csv do not go together</translation>
    </message>
    <message>
        <source>--from %1 is above --to %2</source>
        <translation>--from %1 is above --to %2</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>cannot write the output: %1</translation>
    </message>
    <message>
        <source>set %1 %2 would be refused: %3</source>
        <translation>set %1 %2 would be refused: %3</translation>
    </message>
    <message>
        <source>give --ul or --uh: the probe is read at one reference temperature a run, the other voltage is given</source>
        <translation>give --ul or --uh: the probe is read at one reference temperature a run, the other voltage is given</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>not a setting (name = value): &quot;%1&quot;</source>
        <translation>not a setting (name = value): &quot;%1&quot;</translation>
    </message>
    <message>
        <source>no register is named &quot;%1&quot;</source>
        <translation>no register is named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 is a measurement, not a setting</source>
        <translation>%1 is a measurement, not a setting</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 is given twice</translation>
    </message>
    <message>
        <source>row %1 %2 is a live reading, which the window cannot write</source>
        <translation>row %1 %2 is a live reading, which the window cannot write</translation>
    </message>
    <message>
        <source>row %1 %2 = %3: %4</source>
        <translation>row %1 %2 = %3: %4</translation>
    </message>
    <message>
        <source>the profile holds no setting</source>
        <translation>the profile holds no setting</translation>
    </message>
    <message>
        <source>none</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1: address %2: %3; written before it: %4</source>
        <translation>%1: address %2: %3; written before it: %4</translation>
    </message>
    <message>
        <source>cannot write %1: the link leads to no file</source>
        <translation>cannot write %1: the link leads to no file</translation>
    </message>
    <message>
        <source>cannot write %1: is not a regular file</source>
        <translation>cannot write %1: is not a regular file</translation>
    </message>
    <message>
        <source>cannot write %1: %2 is not a regular file</source>
        <translation>cannot write %1: %2 is not a regular file</translation>
    </message>
    <message>
        <source>cannot write %1: cannot make a file in %2: %3</source>
        <translation>cannot write %1: cannot make a file in %2: %3</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>(the window shows %1)</source>
        <translation>(the window shows %1)</translation>
    </message>
    <message>
        <source>no register is row or named &quot;%1&quot;</source>
        <translation>no register is row or named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>row %1 is a measurement; settings are rows %2 to %3</source>
        <translation>row %1 is a measurement; settings are rows %2 to %3</translation>
    </message>
    <message>
        <source>%1: address %2: %3</source>
        <translation>%1: address %2: %3</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>scan: an address read at %1 baud, at most %2; then, where replies collide, addresses %3 to %4 at that speed, at most %5 a speed</source>
        <translation>scan: an address read at %1 baud, at most %2; then, where replies collide, addresses %3 to %4 at that speed, at most %5 a speed</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>reading it back: %1</source>
        <translation>reading it back: %1</translation>
    </message>
    <message>
        <source>verification failed: the board holds %1 (word %2), not %3 (word %4)</source>
        <translation>verification failed: the board holds %1 (word %2), not %3 (word %4)</translation>
    </message>
    <message>
        <source>the value is not a number (digits only, no letters)</source>
        <translation>the value is not a number (digits only, no letters)</translation>
    </message>
    <message>
        <source>the value is out of range: this setting takes -10 to 10</source>
        <translation>the value is out of range: this setting takes -10 to 10</translation>
    </message>
    <message>
        <source>the value is out of range and cannot be written to the board</source>
        <translation>the value is out of range and cannot be written to the board</translation>
    </message>
    <message>
        <source>the device address is not valid</source>
        <translation>the device address is not valid</translation>
    </message>
    <message>
        <source>the old device address is not valid</source>
        <translation>the old device address is not valid</translation>
    </message>
    <message>
        <source>the new device address is not valid</source>
        <translation>the new device address is not valid</translation>
    </message>
    <message>
        <source>give a valid device address, 1 to 250</source>
        <translation>give a valid device address, 1 to 250</translation>
    </message>
    <message>
        <source>a voltage or resistance is not a number</source>
        <translation>a voltage or resistance is not a number</translation>
    </message>
    <message>
        <source>the divisor must not be zero (the two voltages are equal)</source>
        <translation>the divisor must not be zero (the two voltages are equal)</translation>
    </message>
    <message>
        <source>the result is out of range</source>
        <translation>the result is out of range</translation>
    </message>
    <message>
        <source>illegal function</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>illegal data address</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>illegal data value</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>server device failure</source>
        <translation>server device failure</translation>
    </message>
    <message>
        <source>acknowledge</source>
        <translation>acknowledge</translation>
    </message>
    <message>
        <source>server device busy</source>
        <translation>server device busy</translation>
    </message>
    <message>
        <source>memory parity error</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>gateway path unavailable</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>gateway target device failed to respond</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <source>unknown exception</source>
        <translation>unknown exception</translation>
    </message>
</context>
</TS>
