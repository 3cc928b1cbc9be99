# bash completion for vrn-import, made from its option table.
_vrn_import()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    # --option=value: complete the value.
    if [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        cur=${cur#*=}
    fi
    case $prev in
        --color)
            COMPREPLY=($(compgen -W "auto always never" -- "$cur"))
            return
            ;;
        --winding-file|--dot|--export-spice|--waveforms|--plot)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        -w|--winding|--speed|--points)
            COMPREPLY=()
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--winding -w --winding-file --json --netlist --strict --color --dot --export-spice --speed --waveforms --points --plot --help -h --version" -- "$cur"))
        return
    fi
    # The circuit file: netlists and schematic files, and folders on the way.
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X '!*.@(spi|sph|ckt)' -- "$cur"))
}
complete -o filenames -F _vrn_import vrn-import
