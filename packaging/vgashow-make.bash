# bash completion for vgashow-make: vgashow's own, which reads the options and what each takes
# from the program's --help.
if ! declare -F _vgashow >/dev/null; then
  . "${BASH_SOURCE[0]%/*}/vgashow" 2>/dev/null || return
fi
complete -F _vgashow vgashow-make
