#!/bin/sh
# Runs the blocks of docs/embedding.md the way an integrator uses them, for one
# configuration of the build.
#
#   run_page.sh PAGE CONFIG FOLDER SOURCE OBJDUMP LOADER [DLL]
#
# Every fenced block of PAGE follows a comment that says what it is:
#   <!-- test: file NAME -->        written to NAME in the host folder
#   <!-- test: sh source -->        native: each command run in a copy of SOURCE
#   <!-- test: sh -->               native: each command run in the host folder
#   <!-- test: console CONFIG... --> the commands run in the host folder by the
#                                   configurations named, and what they print
#                                   (standard output and error together) must
#                                   be the rest of the block; "$ echo $?" shows
#                                   the status of the command before it
# A block without such a comment is an error, so that nothing on the page goes
# untested. The commands of an sh block stop at the first one that fails.
#
# CONFIG native: FOLDER/home is HOME, FOLDER/source the copy of SOURCE (without
# its build folders), FOLDER/host the host's folder; nothing sets a library
# path. CONFIG windows or windows64: the host folder is laid out as the
# unpacked zip (bin/ with DLL, include/, share/vrncircuit/examples/).
# At the end LOADER, a program in the host folder, must not need the library:
# it loads it by name (OBJDUMP lists what it needs).
set -u
page=$1 config=$2 folder=$3 source=$4 objdump=$5 loader=$6 dll=${7:-}

rm -rf "$folder"
mkdir -p "$folder/blocks" "$folder/host" || exit 1
host=$folder/host
case "$config" in
native)
    mkdir -p "$folder/home" "$folder/source" || exit 1
    (cd "$source" && tar --exclude=./build --exclude=./.git -cf - .) | (cd "$folder/source" && tar -xf -) || exit 1
    HOME=$folder/home
    export HOME
    unset LD_LIBRARY_PATH PKG_CONFIG_PATH CMAKE_PREFIX_PATH
    ;;
*)
    mkdir -p "$host/bin" "$host/share/vrncircuit/examples" || exit 1
    cp "$dll" "$host/bin/" && cp -R "$source/include" "$host/" &&
        cp "$source"/examples/* "$host/share/vrncircuit/examples/" || exit 1
    ;;
esac

# Each block as N.meta (its comment's words) and N.body (its text), numbered
# in page order; blocks.count holds how many there are.
awk -v dir="$folder/blocks" '
    /^<!-- test: .* -->$/ { meta = $0; sub(/^<!-- test: /, "", meta); sub(/ -->$/, "", meta); next }
    /^```/ && !inside {
        n++; inside = 1
        if (meta == "") { printf "line %d: a block without a test comment\n", NR; failed = 1 }
        print meta > (dir "/" n ".meta"); printf "" > (dir "/" n ".body"); meta = ""; next
    }
    /^```$/ && inside { inside = 0; next }
    inside { print > (dir "/" n ".body") }
    /./ && !inside { meta = "" }
    END { print n + 0 > (dir "/count"); exit failed }
' "$page" || exit 1

# Writes a script running the commands of block $1; with $2 = console it
# prints every command with its prompt before running it, otherwise it stops
# at the first command that fails and says so.
commands_script() {
    awk -v q="'" -v mode="$2" '
        BEGIN { print "s=0" }
        mode == "console" && substr($0, 1, 2) != "$ " { next }
        mode != "console" && (/^[ \t]*$/ || /^[ \t]*#/) { next }
        {
            line = mode == "console" ? substr($0, 3) : $0
            shown = "$ " line
            gsub(q, q "\\" q q, shown)
            print "printf " q "%s\\n" q " " q shown q "; (exit $s)"
            print line
            print "s=$?"
            if (mode != "console")
                print "[ $s = 0 ] || { echo \"exit status $s\"; exit 1; }"
        }
    ' "$folder/blocks/$1.body"
}

failed=0
count=$(cat "$folder/blocks/count")
i=1
while [ "$i" -le "$count" ]; do
    set -- $(cat "$folder/blocks/$i.meta")
    kind=$1
    shift
    case "$kind" in
    file)
        cp "$folder/blocks/$i.body" "$host/$1" || exit 1
        ;;
    sh)
        if [ "$config" = native ]; then
            where=$host
            [ "${1:-}" = source ] && where=$folder/source
            commands_script "$i" sh >"$folder/script.$i"
            if ! (cd "$where" && sh "$folder/script.$i") >"$folder/output.$i" 2>&1; then
                tail -n 40 "$folder/output.$i"
                echo "block $i of $page: a command failed (above)"
                failed=1
            fi
        fi
        ;;
    console)
        case " $* " in
        *" $config "*)
            commands_script "$i" console >"$folder/script.$i"
            (cd "$host" && sh "$folder/script.$i") 2>&1 | tr -d '\r' >"$folder/output.$i"
            if ! diff -u "$folder/blocks/$i.body" "$folder/output.$i"; then
                echo "console block $i of $page: the commands print otherwise (- the page, + the run)"
                failed=1
            fi
            ;;
        esac
        ;;
    *)
        echo "block $i of $page: unknown test comment '$kind $*'"
        failed=1
        ;;
    esac
    [ "$failed" = 0 ] || exit 1
    i=$((i + 1))
done

# The program that loads the library by name is not linked with it.
if ! "$objdump" -p "$host/$loader" >"$folder/loader.headers"; then
    echo "$loader was not built"
    exit 1
fi
if grep -Ei '(NEEDED|DLL Name:) +(libvrncircuit|vrncircuit\.dll)' "$folder/loader.headers"; then
    echo "$loader is linked with the library; it must load it by name"
    exit 1
fi
