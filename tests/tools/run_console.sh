#!/bin/sh
# Runs the commands of every console block of a Markdown page as a user types
# them, and checks that each block's transcript is the page's text.
#
#   run_console.sh PAGE FOLDER EXAMPLES TOOL [EMULATOR]
#
# A console block is fenced by "```console" and "```"; its lines starting
# with "$ " are commands, the others what the commands before them print
# (standard output and standard error together), so "$ echo $?" shows the
# status of the command before it. The blocks run one after the other in
# FOLDER/work, which holds a copy of the files of EXAMPLES, with vrn-import
# on the PATH (TOOL, run by EMULATOR in a cross build). The copies of the
# examples must be as they were at the end.
set -u
page=$1 folder=$2 examples=$3 tool=$4 emulator=${5:-}

rm -rf "$folder"
mkdir -p "$folder/bin" "$folder/work" || exit 1
cp "$examples"/* "$folder/work/" || exit 1
printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$emulator" "$tool" >"$folder/bin/vrn-import"
chmod +x "$folder/bin/vrn-import"

# Each block as the text it shows (expected.N) and as a script that prints
# every command with its prompt before running it (script.N); s holds the
# status of the last command.
awk -v dir="$folder" -v q="'" '
    /^```console$/ { n++; inside = 1; printf "" > (dir "/expected." n); print "s=0" > (dir "/script." n); next }
    /^```/ && inside { inside = 0; next }
    inside {
        print > (dir "/expected." n)
        if (substr($0, 1, 2) == "$ ") {
            shown = $0
            gsub(q, q "\\" q q, shown)
            # The prompt is printed with the status of the command before
            # it kept, for "echo $?".
            print "printf " q "%s\\n" q " " q shown q "; (exit $s)" > (dir "/script." n)
            print substr($0, 3) > (dir "/script." n)
            print "s=$?" > (dir "/script." n)
        }
    }
    END { print n + 0 > (dir "/blocks") }
' "$page" || exit 1

blocks=$(cat "$folder/blocks")
if [ "$blocks" = 0 ]; then
    echo "$page has no console block"
    exit 1
fi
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
for file in "$examples"/*; do
    if ! cmp -s "$file" "$folder/work/${file##*/}"; then
        echo "the commands of $page changed ${file##*/}"
        failed=1
    fi
done
exit "$failed"
