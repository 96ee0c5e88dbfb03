# zsh -f complete.zsh LINE [DIR]: the candidates zsh's completion system offers at the end of
# LINE, one a line: LINE and a Tab are typed into an interactive zsh on a pseudo-terminal,
# whose compadd also prints each candidate it is given. The completion of sitomer-cli from
# DIR, else the one zsh finds installed in its fpath.
line=$1 dir=$2
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PS1=; fpath=($dir \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z 'zstyle ":completion:*" list-grouped false; zstyle ":completion:*" insert-tab false'
# The markers are made when the line runs, so the terminal's echo of it matches none of them.
zpty -w z 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a hits; builtin compadd -A hits "$@"; (( $#hits )) || return 1
  local hit; for hit in $hits; do print -r -- "<<${(L):-HIT}>>$hit"; done
}'
zpty -w z 'comppostfuncs=(__done); __done() { print -r -- "<<${(L):-END}>>"; exit }'
zpty -w z "$line"$'\t'
while zpty -r z out; do
  [[ $out == *'<<end>>'* ]] && break
  [[ $out == *'<<hit>>'* ]] && print -r -- ${${out#*<<hit>>}%%$'\r'*}
done
zpty -d z
