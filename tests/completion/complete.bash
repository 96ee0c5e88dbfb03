# bash complete.bash LINE [DIR]: the candidates bash's programmable completion offers at the
# end of LINE, one a line, with bash-completion loaded as an interactive shell loads it; the
# completion of sitomer-cli from DIR, else the one bash-completion finds installed.
line=$1 dir=$2
source /usr/share/bash-completion/bash_completion
if [ -n "$dir" ]; then
  source "$dir/sitomer-cli.bash"
elif declare -F _comp_load >/dev/null; then
  _comp_load sitomer-cli
else
  __load_completion sitomer-cli
fi
registered=$(complete -p sitomer-cli) || exit 1
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registered")
# Words split as bash splits them for completion: at blanks, and '=' a word of its own.
read -ra COMP_WORDS <<<"${line//=/ = }"
[[ $line == *" " ]] && COMP_WORDS+=("")
COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
compopt() { :; } # only a completion that bash itself runs may set its options
"$function" sitomer-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
