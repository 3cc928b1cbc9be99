#!/bin/sh
# Runs the commands of every console block of a Markdown page as a user types
# them, and checks that each block's transcript is the page's text.
#
#   run_console.sh PAGE FOLDER TOOL EMULATOR SOURCE=PLACE...
#
# A console block is fenced by "```console" and "```" (indented alike inside a
# list item, the indent not being part of its text); its lines starting
# with "$ " are commands, the others what the commands before them print
# (standard output and standard error together), so "$ echo $?" shows the
# status of the command before it. The blocks run one after the other in
# FOLDER/work, which holds a copy of each folder SOURCE at PLACE below it
# ("." for the work folder itself), with vrn-import on the PATH (TOOL, run by
# EMULATOR in a cross build; EMULATOR may be empty). The copies must be as
# they were at the end: the commands change no file they were given.
#
# A command whose program is not installed skips the check ("console check
# skipped"), unless CI is set, where it fails.
set -u
page=$1 folder=$2 tool=$3 emulator=$4
shift 4
if [ $# = 0 ]; then
    echo "run_console.sh: no folder to copy"
    exit 1
fi

rm -rf "$folder"
mkdir -p "$folder/bin" "$folder/work" || exit 1
for copy in "$@"; do
    source=${copy%%=*} place=${copy#*=}
    mkdir -p "$folder/work/$place" && cp -R "$source/." "$folder/work/$place/" || exit 1
done
printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$emulator" "$tool" >"$folder/bin/vrn-import"
chmod +x "$folder/bin/vrn-import"

# Each block as the text it shows (expected.N) and as a script that prints
# every command with its prompt before running it (script.N); s holds the
# status of the last command. The programs the commands start go to
# "programs", one a line.
awk -v dir="$folder" -v q="'" '
    /^ *```console$/ {
        n++; inside = 1; printf "" > (dir "/expected." n); print "s=0" > (dir "/script." n)
        indent = index($0, "`") - 1
        next
    }
    /^ *```/ && inside { inside = 0; next }
    inside {
        # A block inside a list item is indented as the item is.
        $0 = substr($0, indent + 1)
        print > (dir "/expected." n)
        if (substr($0, 1, 2) == "$ ") {
            shown = $0
            gsub(q, q "\\" q q, shown)
            # The prompt is printed with the status of the command before
            # it kept, for "echo $?".
            print "printf " q "%s\\n" q " " q shown q "; (exit $s)" > (dir "/script." n)
            print substr($0, 3) > (dir "/script." n)
            print "s=$?" > (dir "/script." n)
            # The program of the command: its first word that sets no
            # variable.
            count = split(substr($0, 3), words, " ")
            for (i = 1; i <= count && words[i] ~ /^[A-Za-z_][A-Za-z_0-9]*=/; i++) { }
            if (i <= count) print words[i] > (dir "/programs")
        }
    }
    END { print n + 0 > (dir "/blocks") }
' "$page" || exit 1

blocks=$(cat "$folder/blocks")
if [ "$blocks" = 0 ]; then
    echo "$page has no console block"
    exit 1
fi
for program in $(sort -u "$folder/programs"); do
    if ! PATH="$folder/bin:$PATH" command -v "$program" >/dev/null 2>&1; then
        if [ -n "${CI:-}" ]; then
            echo "$program is not installed; the commands of $page cannot be checked"
            exit 1
        fi
        echo "$program is not installed: console check skipped"
        exit 0
    fi
done

failed=0
i=1
while [ "$i" -le "$blocks" ]; do
    (cd "$folder/work" && PATH="$folder/bin:$PATH" sh "$folder/script.$i") >"$folder/actual.raw.$i" 2>&1
    tr -d '\r' <"$folder/actual.raw.$i" >"$folder/actual.$i"
    if ! diff -u "$folder/expected.$i" "$folder/actual.$i"; then
        echo "console block $i of $page: the commands print otherwise (- the page, + the run)"
        failed=1
    fi
    i=$((i + 1))
done
for copy in "$@"; do
    source=${copy%%=*} place=${copy#*=}
    for file in $(cd "$source" && find . -type f); do
        if ! cmp -s "$source/$file" "$folder/work/$place/$file"; then
            echo "the commands of $page changed $place/${file#./}"
            failed=1
        fi
    done
done
exit "$failed"
