#!/usr/bin/env bash
# Runs the bash completion of vrn-import on a few command lines and checks what
# it offers.  Usage: check_completion.sh COMPLETION_FILE DATA_DIR
set -u
shopt -s extglob
source "$1"
cd "$2" || exit 1
failures=0

# expect "<words...>" "<expected completions>"
expect() {
    read -r -a COMP_WORDS <<<"$1"
    if [[ $1 == *" " ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vrn_import
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    got=${got% }
    if [[ $got != "$2" ]]; then
        echo "'$1': offered '$got', expected '$2'"
        failures=$((failures + 1))
    fi
}

expect "vrn-import --st" "--strict"
expect "vrn-import --color " "always auto never"
expect "vrn-import --color=n" "never"
expect "vrn-import reason_g" "reason_ground.sph"
expect "vrn-import --dot warn_long" "warn_long_line.sph"
expect "vrn-import -w " ""
exit $((failures != 0))
