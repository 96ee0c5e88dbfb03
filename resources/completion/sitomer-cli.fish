# fish completion of sitomer-cli: its options, the keys of --fields, and files where a file is
# taken (after --plan-file, --exclude, --intersect, --grep, --lookup, and as the operands of
# --merge, --diff, --overlaps, --grep and --lookup).

# The keys of --fields, as sitomer-cli --fields help lists them, each after the keys
# already typed before the last comma.
function __sitomer_cli_keys
    set -l done (string replace -r '[^,]*$' '' -- (commandline -ct | string replace -r '^--fields=' ''))
    for key in version input error request name requested_hosts requested_prefix free change \
            address address_binary address_full mask mask_binary wildcard prefix network \
            network_binary broadcast broadcast_binary first first_binary last last_binary \
            last_address hosts networks addresses kind class hex reverse_dns ipv4 embedding \
            mac subnets_64 subnets_48 ipv6 nat64_prefix teredo_server teredo_port \
            teredo_flags interface_id global_id ntp_time identifier identifier_source file \
            line matched entry label a.file a.line a.entry b.file b.line b.entry relation \
            count zone parent records
        printf "%s\tklíč JSON\n" $done$key
    end
end

# Operands are addresses and networks, files only as the lists of --merge, --diff and
# --overlaps and the files of --grep.
complete -c sitomer-cli -f
complete -c sitomer-cli -n '__fish_seen_argument -l merge -l diff -l overlaps -l grep -l lookup' -F

# One option a line.
complete -c sitomer-cli -l json -d 'JSON s anglickými klíči místo tabulky'
complete -c sitomer-cli -l fields -x -a '(__sitomer_cli_keys)' -d 'jen hodnoty jmenovaných klíčů JSON'
complete -c sitomer-cli -s q -l check -d 'jen návratový kód: vstup přijat, nebo odmítnut'
complete -c sitomer-cli -l split -x -d 'každá podsíť /N sítě'
complete -c sitomer-cli -l plan -x -d 'podsíť každému požadavku'
complete -c sitomer-cli -l plan-file -r -F -d 'požadavky ze souboru'
complete -c sitomer-cli -l merge -d 'sloučí seznamy'
complete -c sitomer-cli -l diff -d 'co seznam NOVÝ přidává k seznamu STARÝ a co z něj odebírá'
complete -c sitomer-cli -l overlaps -d 'dvojice položek seznamů, které mají společnou adresu'
complete -c sitomer-cli -l exclude -r -F -d 'odebere, co pokrývá seznam'
complete -c sitomer-cli -l intersect -r -F -d 'ponechá jen, co pokrývá seznam'
complete -c sitomer-cli -l grep -r -F -d 'řádky s adresou pokrytou seznamem'
complete -c sitomer-cli -s v -l invert -d 's --grep: řádky, které --grep nevypíše'
complete -c sitomer-cli -s c -l count -d 'jen počet: vybraných řádků, nebo sítí a adres výsledku'
complete -c sitomer-cli -l no-filename -d 's --grep: jméno souboru před řádkem nikdy'
complete -c sitomer-cli -s H -l with-filename -d 's --grep: jméno souboru před řádkem vždy'
complete -c sitomer-cli -l ranges -d 'výsledek jako rozsahy PRVNÍ-POSLEDNÍ'
complete -c sitomer-cli -l addresses -d 'výsledek jako každá jeho adresa'
complete -c sitomer-cli -l reserve -x -a 'standard aws azure gcp oci' -d 'adresy, které si podsíť IPv4 nechává'
complete -c sitomer-cli -l nat64 -d 'adresa IPv4 pod prefixem NAT64, nebo IPv4 z adresy NAT64'
complete -c sitomer-cli -l nat64-prefix -x -d 'prefix NAT64 (RFC 6052) místo 64:ff9b::/96'
complete -c sitomer-cli -l 6to4 -d 'prefix 6to4 adresy IPv4, nebo IPv4 z adresy 6to4'
complete -c sitomer-cli -l mapped -d 'mapovaná adresa ::ffff:IPv4, nebo IPv4 z ní'
complete -c sitomer-cli -l teredo -d 'části adresy Teredo, nebo adresa ze serveru, klienta a portu'
complete -c sitomer-cli -l eui64 -d 'adresa z MAC podle EUI-64, nebo MAC z adresy'
complete -c sitomer-cli -l ula -d 'unikátní lokální prefix /48 podle RFC 4193'
complete -c sitomer-cli -l ula-time -x -d 's --ula: čas v sekundách od roku 1970'
complete -c sitomer-cli -l ula-id -x -d 's --ula: identifikátor EUI-64 nebo MAC'
complete -c sitomer-cli -l random -x -d 'N náhodných adres nebo podsítí'
complete -c sitomer-cli -l length -x -d 's --random: délka prefixu náhodných podsítí'
complete -c sitomer-cli -l distinct -d 's --random: navzájem různé výsledky'
complete -c sitomer-cli -l private -d 's --random: sítě v privátních blocích IPv4'
complete -c sitomer-cli -l format -x -a 'nft ipset ios ios-acl junos routeros' -d 'sítě výsledku v zápisu zařízení'
complete -c sitomer-cli -l name -x -d 'jméno množiny nebo seznamu zařízení'
complete -c sitomer-cli -l table -x -d 's --format nft: tabulka inet'
complete -c sitomer-cli -l destination -d 's --format ios-acl: sítě jako cíl'
complete -c sitomer-cli -l deny -d 's --format ios a ios-acl: deny místo permit'
complete -c sitomer-cli -l reverse-zones -d 'zóny reverzního DNS, které výsledek pokryjí'
complete -c sitomer-cli -l ptr -x -d 'záznamy PTR ze šablony'
complete -c sitomer-cli -l lookup -r -F -d 'nejkonkrétnější položka seznamu ke každé adrese'
complete -c sitomer-cli -l label -d 's --grep: ke každé adrese její položka a štítek'
complete -c sitomer-cli -s h -l help -d 'vypíše nápovědu'
complete -c sitomer-cli -s V -l version -d 'vypíše verzi'
