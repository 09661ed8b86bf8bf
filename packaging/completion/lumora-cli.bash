# bash completion for lumora-cli: its commands, their subcommands and
# options, as its --help lists them (tests/unit/completion_test.py checks).

_lumora_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local first=1
    [[ ${COMP_WORDS[1]} == --trace ]] && first=2
    local words=""
    if ((COMP_CWORD == first)); then
        words="discover volumes domain ssl login set-ip dhcp open admin-password drives --help --version -V"
        ((first == 1)) && words+=" --trace"
    else
        case ${COMP_WORDS[first]} in
        discover) words="--json --in-turn --help" ;;
        volumes | domain | ssl) words="--json --help" ;;
        open) words="--print --help" ;;
        login | dhcp) words="--help" ;;
        set-ip) words="--force --help" ;;
        admin-password)
            if ((COMP_CWORD == first + 1)); then
                words="set forget"
            else
                words="--help"
            fi
            ;;
        drives)
            if ((COMP_CWORD == first + 1)); then
                words="connect disconnect restore --json --help"
            else
                case ${COMP_WORDS[first + 1]} in
                connect) words="--user --session --help" ;;
                disconnect) words="--force --help" ;;
                restore) words="--help" ;;
                esac
            fi
            ;;
        esac
    fi
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
}

complete -F _lumora_cli lumora-cli
