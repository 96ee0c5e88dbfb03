# bash completion of sitomer-cli: its options, the keys of --fields, and files where a file is
# taken (after --plan-file, --exclude, --intersect, --grep, --lookup, and as the operands of
# --merge, --diff, --overlaps, --grep and --lookup).

# Each option with what follows it: nothing, a file, keys of --fields, a format of --format,
# or a value to type.
_sitomer_cli_options=(
    --json:
    --fields:keys
    -q:
    --check:
    --split:value
    --plan:value
    --plan-file:file
    --merge:
    --diff:
    --overlaps:
    --exclude:file
    --intersect:file
    --grep:file
    -v:
    --invert:
    -c:
    --count:
    --no-filename:
    -H:
    --with-filename:
    --ranges:
    --addresses:
    --reserve:value
    --nat64:
    --nat64-prefix:value
    --6to4:
    --mapped:
    --teredo:
    --eui64:
    --ula:
    --ula-time:value
    --ula-id:value
    --random:value
    --length:value
    --distinct:
    --private:
    --format:formats
    --name:value
    --table:value
    --destination:
    --deny:
    --reverse-zones:
    --ptr:value
    --lookup:file
    --label:
    -h:
    --help:
    -V:
    --version:
)

# The formats of --format.
_sitomer_cli_formats=(nft ipset ios ios-acl junos routeros)

# Every key --fields takes, as sitomer-cli --fields help lists them.
_sitomer_cli_keys=(
    version input error request name requested_hosts requested_prefix free change address
    address_binary address_full mask mask_binary wildcard prefix network network_binary
    broadcast broadcast_binary first first_binary last last_binary last_address hosts
    networks addresses kind class hex reverse_dns ipv4 embedding mac subnets_64 subnets_48
    ipv6 nat64_prefix teredo_server teredo_port teredo_flags interface_id global_id ntp_time
    identifier identifier_source file line matched entry label a.file a.line a.entry b.file
    b.line b.entry relation count zone parent records
)

_sitomer_cli() {
    local cur prev words cword split
    _init_completion -s || return

    local entry kind=none
    for entry in "${_sitomer_cli_options[@]}"; do
        [[ $prev == "${entry%%:*}" ]] && kind=${entry#*:}
    done
    case $kind in
    file)
        _filedir
        return
        ;;
    keys)
        # The key after the last comma; the keys before it stay as typed.
        local done=${cur%"${cur##*,}"}
        mapfile -t COMPREPLY < <(compgen -P "$done" -W "${_sitomer_cli_keys[*]}" -- "${cur##*,}")
        compopt -o nospace
        return
        ;;
    formats)
        mapfile -t COMPREPLY < <(compgen -W "${_sitomer_cli_formats[*]}" -- "$cur")
        return
        ;;
    value) return ;;
    esac
    $split && return

    local i files=false
    for ((i = 1; i < cword; i++)); do
        [[ ${words[i]} == -- ]] && break
        case ${words[i]} in --merge | --diff | --overlaps | --grep | --lookup) files=true ;; esac
    done
    if [[ $cur == -* && $i -eq $cword ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${_sitomer_cli_options[*]%%:*}" -- "$cur")
    elif $files; then
        # The operands of --merge, --diff and --overlaps are lists; those of --grep, the files
        # to search.
        _filedir
    fi
} &&
    complete -F _sitomer_cli sitomer-cli
