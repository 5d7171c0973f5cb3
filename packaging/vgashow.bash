# bash completion for vgashow. The options and what each takes are read from the program's
# own --help, so that this file never lags behind the program.

_vgashow() {
  local cur prev words cword split
  _init_completion -s || return

  # The value an option takes, as --help names it: FILE (or IMG, STREAM), DIR, N, SPEC, or its
  # choices as a|b|c.
  local value
  value=$("$1" --help 2>/dev/null |
    awk -v option="$prev" '$1 == option && $2 ~ /^([A-Z]+|[a-z0-9|]+[|][a-z0-9|]+)$/ { print $2; exit }')
  case $value in
    *'|'*)
      COMPREPLY=($(compgen -W "${value//|/ }" -- "$cur"))
      return
      ;;
    FILE | IMG | STREAM)
      _filedir
      return
      ;;
    DIR)
      _filedir -d
      return
      ;;
    ?*)
      return
      ;;
  esac
  $split && return

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
  fi
} &&
  complete -F _vgashow vgashow
