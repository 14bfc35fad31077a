# Bash completion for lirno-convert: its options, the stages, the
# directions, the Latin schemes, common encodings, the letter numbers of
# --rule, and file names.

_lirno_convert()
{
    local cur prev words cword split
    _init_completion -s || return

    case $prev in
        --stage)
            mapfile -t COMPREPLY < <(compgen -W \
                'all guard transliterate correct dictionary' -- "$cur")
            return
            ;;
        --direction)
            mapfile -t COMPREPLY < <(compgen -W 'both cyrillic latin' \
                -- "$cur")
            return
            ;;
        --latin-scheme)
            # The ids that --list-latin-schemes prints first on each line.
            local schemes
            schemes=$("${words[0]}" --list-latin-schemes 2>/dev/null |
                cut -f1)
            mapfile -t COMPREPLY < <(compgen -W "$schemes" -- "$cur")
            return
            ;;
        --dictionary)
            _filedir '@(aff|dic)'
            return
            ;;
        --encoding | --from | --to)
            # "auto" detects the encoding of each input: not for the output.
            local encodings='utf-8 utf-16 utf-16le utf-16be utf-32 utf-32le
                utf-32be windows-1251 koi8-r koi8-u cp866 iso-8859-5
                x-mac-cyrillic'
            [[ $prev == --to ]] || encodings+=' auto'
            mapfile -t COMPREPLY < <(compgen -W "$encodings" -- "$cur")
            return
            ;;
        --rule)
            # K=SPELLING: the letter's number; the spelling is typed.
            [[ $cur == *=* ]] && return
            mapfile -t COMPREPLY < <(compgen -W "$(printf '%s= ' {1..33})" \
                -- "$cur")
            compopt -o nospace
            return
            ;;
        -h | --help | --version | --list-latin-schemes)
            return
            ;;
    esac
    $split && return

    # After "--" every word is a file, even one that starts with "-".
    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir
            return
        fi
    done

    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--no-spell --no-dictionary
            --dictionary --stage --direction --keep-links --no-keep-links
            --keep-lone-brackets --no-keep-lone-brackets --window-settings
            --fix-layout --no-fix-layout --keep-english --no-keep-english --explain
            --latin-scheme --list-latin-schemes --default-rules --rule --threads -z
            --null-data
            --encoding --from --to -h --help --version --' -- "$cur")
        return
    fi

    _filedir
} &&
    complete -F _lirno_convert lirno-convert

# ex: filetype=sh
