#!/usr/bin/env python3
"""Every refusal sitomer-cli has, each once, through the built program: its exit status, its
message (where this table fixes the wording: the grammar, plans, lists, files) and, for every
message it writes, that no English word is in it: none of the words of the window's own
English messages, of the C library's texts for system errors, or of the usual English of
command-line tools.
Usage: tests/cli/refusals-czech.py PATH/TO/sitomer-cli"""
import errno
import os
import re
import subprocess
import sys
import tempfile

import boundedrun

CLI = sys.argv[1]
WORK = tempfile.mkdtemp()
failures = []


def fail(what, detail):
    failures.append(what)
    print(f"FAIL {what}: {detail}", file=sys.stderr)


def write(name, text):
    path = os.path.join(WORK, name)
    with open(path, "w") as out:
        out.write(text)
    return path


# Words a message of the window's core, of the C library or of an English tool would carry.
# Words that are Czech as well ("a", "to") are left out.
WINDOW_ENGLISH = ("The string does not translate into a valid IP. Invalid network mask. "
                  "is not a valid integer value Invalid value length: Should be 32. "
                  "Cannot assign a to a")
TOOL_ENGLISH = ("error warning usage unknown unrecognized option requires an argument missing "
                "invalid expected cannot open read write failed no such file directory line "
                "input output list address length range")
CZECH_TOO = {"a", "i", "k", "o", "s", "u", "v", "z", "to", "je", "na", "ne", "do", "po", "od",
             "by", "text", "prefix"}
english = set(re.findall(r"[a-z]+", (WINDOW_ENGLISH + " " + TOOL_ENGLISH).lower()))
for number in range(1, 134):
    english |= set(re.findall(r"[a-z]+", os.strerror(number).lower()))
english -= CZECH_TOO


def english_words(message):
    """The English words of message: outside the user's quoted text, the options, the
    fields of a template ({ip}), the program's name, the file names and the capitalised
    names (IPv4, RFC, ADRESA)."""
    text = re.sub(r"„[^“]*“|\{[a-z0-9]+\}", " ", message)
    text = re.sub(re.escape(WORK) + r"/[\w.-]+", " ", text)
    text = re.sub(r"--?[a-z][a-z-]*|sitomer-cli|\\[xu][0-9a-f]+", " ", text)
    words = re.findall(r"[A-Za-zÀ-ž]+", text)
    return [w for w in words if w.lower() in english and not w[:2].isupper()]


def run(args, stdin=b"", stdout=None):
    """args run as the tests run it; stdout to a file given, or kept."""
    if stdout is None:
        return boundedrun.run([CLI] + args, stdin)
    with open(stdout, "wb") as out:
        done = subprocess.run([CLI] + args, input=stdin, stdout=out, stderr=subprocess.PIPE,
                              preexec_fn=boundedrun.limit, timeout=boundedrun.MOST_SECONDS)
    return subprocess.CompletedProcess(args, done.returncode, b"", done.stderr)


bad_list = write("bad-list", "10.0.0.0/8\nfoo bar\n")
plan_bad = write("plan-bad", "50\n20, abc\n")
plan_empty_item = write("plan-empty-item", "50,,20\n")
plan_none = write("plan-none", "# nothing yet\n")
plan_long = write("plan-long", "1" * 1100 + "\n")
plan_big = write("plan-big", "20\n\n500  # the hall\n")
missing = os.path.join(WORK, "missing")
good_list = write("good-list", "10.0.0.0/8 # síť\n")
wide_log = write("wide-log", " ".join(f"10.0.{i // 256}.{i % 256}" for i in range(4097)) + "\n")
NO_ADDRESS = "není to adresa IPv4 (čtyři čísla s tečkami) ani IPv6"
FORM = "Očekávána síť ve tvaru ADRESA/MASKA nebo ADRESA MASKA, ne "

# (what, arguments, standard input, exit status, the message on standard error or None where
# its wording belongs to another table; a hint it must hold, for usage errors)
CASES = [
    ("octet above 255", ["300.1.1.1"], 1,
     "Neplatná adresa IPv4 „300.1.1.1“: 1. oktet „300“ je mimo rozsah 0-255."),
    ("octet missing", ["1.2.3"], 1, "Neplatná adresa IPv4 „1.2.3“: chybí 4. oktet."),
    ("octet empty", ["10..0.1"], 1, "Neplatná adresa IPv4 „10..0.1“: 2. oktet je prázdný."),
    ("octet no integer", ["1.x.3.4"], 1,
     "Neplatná adresa IPv4 „1.x.3.4“: 2. oktet „x“ není celé číslo."),
    ("no address at all", ["abc"], 1, f"Neplatná adresa „abc“: {NO_ADDRESS}."),
    ("mask with a hole", ["10.0.0.0", "255.0.255.0"], 1,
     "Neplatná maska „255.0.255.0“: není souvislá (za nulovým bitem následuje jedničkový)."),
    ("mask octet above 255", ["10.0.0.0", "255.0.300.0"], 1,
     "Neplatná maska „255.0.300.0“: 3. oktet „300“ je mimo rozsah 0-255."),
    ("prefix length no integer", ["10.0.0.0/abc"], 1,
     "Neplatná délka prefixu IPv4: „abc“ není celé číslo. Možný rozsah je 0-32."),
    ("prefix length above 32", ["10.0.0.0/33"], 1,
     "Neplatná délka prefixu IPv4: „33“. Možný rozsah je 0-32."),
    ("empty MASK operand", ["10.0.0.1", ""], 1,
     "MASKA za adresou „10.0.0.1“ je prázdná: očekávána maska s tečkami nebo délka prefixu."),
    ("empty ADDRESS operand", ["", "24"], 1,
     "ADRESA je prázdná: očekávána adresa a za ní MASKA."),
    ("ADDRESS with its mask and a MASK", ["10.0.0.0/24", "8"], 1,
     "ADRESA „10.0.0.0/24“ už masku má, MASKA „8“ je navíc."),
    ("MASK with a second '/'", ["10.0.0.0", "/24/8"], 1,
     "MASKA „/24/8“ má druhé '/'; síť má jen jednu masku."),
    ("second '/'", ["10.0.0.0/24/8"], 1,
     FORM + "„10.0.0.0/24/8“: druhé '/'; síť má jen jednu masku."),
    ("empty operand", [""], 1, FORM + "prázdný text."),
    ("a third part", ["1.2.3.4 5 6"], 1, FORM + "„1.2.3.4 5 6“: za maskou „5“ následuje ještě „6“."),
    ("no address before '/'", ["/24"], 1, FORM + "„/24“: před '/' chybí adresa."),
    ("no mask after '/'", ["10.0.0.0/"], 1, FORM + "„10.0.0.0/“: za '/' chybí maska."),
    ("'/' inside the mask", ["10.0.0.0 24/8"], 1,
     FORM + "„10.0.0.0 24/8“: '/' patří mezi adresu a masku."),
    ("range reversed", ["10.0.0.5-10.0.0.1"], 1,
     "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.5-10.0.0.1“ končí před svým začátkem."),
    ("range of two families", ["10.0.0.1-::1"], 1,
     "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-::1“ spojuje adresy IPv4 a IPv6."),
    ("range's IPv4 address", ["10.0.0.1-300.0.0.0"], 1,
     "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-300.0.0.0“ má neplatnou adresu IPv4 „300.0.0.0“: "
     "1. oktet „300“ je mimo rozsah 0-255."),
    ("range's IPv6 address", ["::1-::x"], 1,
     "Rozsah PRVNÍ-POSLEDNÍ „::1-::x“ má neplatnou adresu IPv6 „::x“."),
    ("range's zone", ["fe80::1%eth0-fe80::2"], 1,
     "Rozsah PRVNÍ-POSLEDNÍ „fe80::1%eth0-fe80::2“ má neplatnou adresu: Adresa IPv6 nesmí mít "
     "zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta určuje jen rozhraní jednoho počítače."),
    ("range without its last", ["10.0.0.1-"], 1,
     "Rozsah PRVNÍ-POSLEDNÍ „10.0.0.1-“ nemá poslední adresu."),
    ("IPv6 address", ["2001:db8::g/64"], 1, "Neplatná adresa IPv6: „2001:db8::g“."),
    ("IPv6 zone", ["fe80::1%eth0/64"], 1,
     "Adresa IPv6 nesmí mít zónu: „fe80::1%eth0“. Síť se počítá bez zóny, ta určuje jen "
     "rozhraní jednoho počítače."),
    ("IPv6 prefix length", ["2001:db8::/129"], 1,
     "Neplatná délka prefixu IPv6: „129“. Možný rozsah je 0-128."),
    ("IPv6 with a mask", ["2001:db8::", "255.255.0.0"], 1,
     "Síť IPv6 se zadává jen délkou prefixu /N, ne maskou „255.255.0.0“. Možný rozsah je 0-128."),
    ("a range where one network is read", ["--split", "26", "10.0.0.5-10.0.0.9"], 1,
     "Očekávána jedna síť, ne rozsah PRVNÍ-POSLEDNÍ: „10.0.0.5-10.0.0.9“."),
    ("split length", ["--split", "40", "10.0.0.0/8"], 1,
     "Neplatná délka prefixu pro dělení: „40“. Možný rozsah je 0-32."),
    ("split mask", ["--split", "255.0.255.0", "10.0.0.0/8"], 1,
     "Neplatná maska pro dělení: „255.0.255.0“."),
    ("split shorter than the network", ["--split", "8", "10.0.0.0/16"], 1,
     "Síť 10.0.0.0/16 nelze rozdělit na sítě /8: délka prefixu musí být alespoň 16."),
    ("IPv6 split length", ["--split", "129", "2001:db8::/32"], 1,
     "Neplatná délka prefixu pro dělení: „129“. Možný rozsah je 0-128."),
    ("plan host count", ["--plan", "0", "10.0.0.0/24"], 1,
     "Neplatný počet hostitelů: „0“. Počet musí být celé číslo od 1."),
    ("plan list", ["--plan", "10,,5", "10.0.0.0/24"], 1,
     "Neplatný seznam počtů hostitelů: „10,,5“."),
    ("plan length", ["--plan", "/33", "10.0.0.0/24"], 1,
     "Neplatná délka prefixu v plánu: „/33“. Možný rozsah je 0-32."),
    ("plan count too large", ["--plan", "99999999999999999999", "10.0.0.0/8"], 1,
     "Počet hostitelů „99999999999999999999“ je příliš velký."),
    ("plan does not fit", ["--plan", "200,100", "192.168.1.0/24"], 1,
     "Požadavek č. 2 (hostitelů: 100, síť /25) se do sítě 192.168.1.0/24 nevejde."),
    ("IPv6 plan request", ["--plan", "64", "2001:db8::/48"], 1,
     "V plánu sítě IPv6 se požadavek zadává délkou prefixu /N, ne „64“."),
    ("IPv6 plan list", ["--plan", "/64,,/64", "2001:db8::/48"], 1,
     "Neplatný seznam délek prefixu: „/64,,/64“."),
    ("IPv6 plan length", ["--plan", "/129", "2001:db8::/48"], 1,
     "Neplatná délka prefixu v plánu: „/129“. Možný rozsah je 0-128."),
    ("IPv6 plan does not fit", ["--plan", "/64,/63", "2001:db8::/64"], 1,
     "Požadavek č. 2 (síť /63) se do sítě 2001:db8::/64 nevejde."),
    ("plan-file request", ["--plan-file", plan_bad, "10.0.0.0/24"], 1,
     f"{plan_bad}:2: Neplatný počet hostitelů: „abc“. Počet musí být celé číslo od 1."),
    ("plan-file empty item", ["--plan-file", plan_empty_item, "10.0.0.0/24"], 1,
     f"{plan_empty_item}:1: Prázdný požadavek v seznamu: „50,,20“."),
    ("plan-file without requests", ["--plan-file", plan_none, "10.0.0.0/24"], 1,
     f"{plan_none}: Soubor nemá žádný požadavek."),
    ("plan-file line too long", ["--plan-file", plan_long, "10.0.0.0/8"], 1,
     f"{plan_long}:1: Řádek je delší než 1024 bajtů."),
    ("plan-file missing", ["--plan-file", missing, "10.0.0.0/24"], 1,
     f"{missing}: Soubor nelze otevřít: soubor nebo adresář neexistuje."),
    ("plan-file request does not fit", ["--plan-file", plan_big, "10.0.0.0/24"], 1,
     f"{plan_big}:3: Požadavek č. 2 (hostitelů: 500, síť /23) se do sítě 10.0.0.0/24 nevejde."),
    ("list line", ["--merge", bad_list], 1, f"{bad_list}:2: Neplatná adresa „foo“: {NO_ADDRESS}."),
    ("list missing", ["--merge", missing], 1,
     f"{missing}: Seznam nelze otevřít: soubor nebo adresář neexistuje."),
    ("list unreadable", ["--merge", "/"], 1, "/: Seznam nelze číst: je to adresář."),
    # Operations that answer by their status: trouble is 2 (their wording: their own tables).
    ("grep list line", ["--grep", bad_list, "/dev/null"], 2, None),
    ("grep list missing", ["--grep", missing, "/dev/null"], 2, None),
    ("grep file missing", ["--grep", plan_none, missing], 2, None),
    ("diff list missing", ["--diff", missing, plan_none], 2, None),
    ("overlaps list line", ["--overlaps", bad_list], 2, None),
    # Usage errors: the hint they must give.
    ("unknown option", ["--no-such-option", "10.0.0.0/8"], 2, ("--no-such-option",)),
    ("option without its value", ["10.0.0.0/8", "--split"], 2, ("--split",)),
    ("no network", [], 2, ()),
    ("plan requests split by blanks", ["--plan", "50", "20", "10", "10.0.0.0/8"], 2,
     ("požadavky volby --plan se oddělují čárkami", "--plan 50,20,10 10.0.0.0/8")),
    ("reservation rule", ["--reserve", "amazon", "10.0.0.0/24"], 2,
     ("neznámé pravidlo rezervace „amazon“",)),
    ("MAC address", ["--eui64", "00:11:22:33:44"], 1, ("Neplatná adresa MAC: „00:11:22:33:44“",)),
    ("EUI-64 prefix", ["--eui64", "00:11:22:33:44:55", "2001:db8::/48"], 1,
     "Prefix pro EUI-64 musí mít délku /64, ne /48."),
    ("NAT64 prefix length", ["--nat64", "192.0.2.1", "--nat64-prefix", "2001:db8::/33"], 1,
     "Prefix NAT64 „2001:db8::/33“ má délku /33; RFC 6052 dovoluje jen /32, /40, /48, /56, "
     "/64 a /96."),
    ("NAT64 address", ["--nat64", "2001:db8::1"], 1,
     "Adresa 2001:db8::1 nenese adresu IPv4 pod prefixem NAT64 64:ff9b::/96."),
    ("6to4 address", ["--6to4", "2001:db8::1"], 1,
     "Adresa 2001:db8::1 není adresa 6to4 (2002::/16)."),
    ("Teredo port", ["--teredo", "1.2.3.4", "5.6.7.8", "70000"], 1,
     "Neplatný port klienta Teredo: „70000“. Možný rozsah je 0-65535."),
    ("random count", ["--random", "0", "10.0.0.0/8"], 1, ("Neplatný počet pro --random: „0“",)),
    ("random without a network", ["--random", "2"], 2, ("očekávána SÍŤ",)),
    ("random more than the network", ["--random", "5", "--distinct", "--length", "31",
                                      "10.0.0.0/30"], 1, "Různých výsledků je nejvýš 2, ne 5."),
    ("unique local time", ["--ula", "--ula-time", "zítra"], 1,
     ("Neplatný čas pro --ula-time: „zítra“",)),
    ("unique local identifier", ["--ula", "--ula-id", "0011"], 1,
     ("Neplatný identifikátor pro --ula-id: „0011“",)),
    ("helper option alone", ["--length", "24", "10.0.0.0/8"], 2,
     ("volba --length patří k --random",)),
    # --format and its options.
    ("device format", ["--format", "pf", "--name", "x", "10.0.0.0/8"], 2,
     ("neznámý formát „pf“ ve volbě --format (známé: nft, ipset, ios, ios-acl, junos, "
      "routeros)",)),
    ("device option alone", ["--name", "x", "10.0.0.0/8"], 2,
     ("volby --name, --table, --destination a --deny patří k --format",)),
    ("device name missing", ["--format", "ios", "10.0.0.0/8"], 2,
     ("formát ios potřebuje jméno: --name JMÉNO",)),
    ("device name", ["--format", "ios", "--name", "1x", "10.0.0.0/8"], 2,
     ("jméno „1x“ ve volbě --name formát ios nepřijme",)),
    ("device name too long", ["--format", "ipset", "--name", "x" * 29, "10.0.0.0/8"], 2,
     ("je pro formát ipset příliš dlouhé (nejvýše 28 znaků)",)),
    ("nft table missing", ["--format", "nft", "--name", "x", "10.0.0.0/8"], 2,
     ("formát nft potřebuje tabulku: --table TABULKA",)),
    ("nft table a word", ["--format", "nft", "--name", "x", "--table", "set", "10.0.0.0/8"], 2,
     ("jméno tabulky „set“ je slovo jazyka nftables",)),
    ("table without nft", ["--format", "ios", "--name", "x", "--table", "t", "10.0.0.0/8"], 2,
     ("volba --table patří k --format nft",)),
    ("destination without an access list", ["--format", "ios", "--name", "x", "--destination",
                                            "10.0.0.0/8"], 2,
     ("volba --destination patří k --format ios-acl",)),
    ("deny without IOS", ["--format", "junos", "--name", "x", "--deny", "10.0.0.0/8"], 2,
     ("volba --deny patří k --format ios a ios-acl",)),
    ("device format of overlaps", ["--format", "ios", "--name", "x", "--overlaps", good_list], 2,
     ("volba --format píše výsledek --merge",)),
    ("device format with JSON", ["--format", "ios", "--name", "x", "--json", "10.0.0.0/8"], 2,
     ("volbu --format nelze spojit s --json",)),
    # --reverse-zones and --ptr.
    ("reverse zones of a split", ["--reverse-zones", "--split", "26", "10.0.0.0/24"], 2,
     ("volba --reverse-zones píše zóny sítě",)),
    ("reverse zones counted", ["--reverse-zones", "--count", "10.0.0.0/24"], 2,
     ("volbu --reverse-zones nelze spojit s --count",)),
    ("PTR in JSON", ["--ptr", "h-{ip}", "--json", "10.0.0.0/30"], 2,
     ("volbu --ptr nelze spojit s --json, --fields, --count, --ranges, --addresses ani "
      "--format",)),
    ("PTR without networks", ["--ptr", "h-{ip}"], 2,
     ("volba --ptr potřebuje síť IPv4 nebo adresy IPv6",)),
    ("PTR template field", ["--ptr", "h-{x}", "10.0.0.0/30"], 2,
     ("volba --ptr: neznámé pole „{x}“ v šabloně; šablona zná {ip} a {1} až {8}",)),
    ("PTR template characters", ["--ptr", "h_{ip}", "10.0.0.0/30"], 2,
     ("volba --ptr: šablona smí mít jen písmena bez diakritiky",)),
    ("PTR template empty", ["--ptr", "", "10.0.0.0/30"], 2, ("volba --ptr: šablona je prázdná",)),
    ("PTR field IPv4 lacks", ["--ptr", "h{5}", "10.0.0.0/30"], 1,
     "sitomer-cli: pole {5} adresa IPv4 nemá (má {1} až {4})."),
    ("PTR name too long", ["--ptr", "h" * 250 + "{ip}", "10.0.0.0/30"], 1,
     "sitomer-cli: šablona nedá jméno počítače: jméno by bylo delší než 253 bajtů."),
    ("PTR name's empty part", ["--ptr", "a..{ip}", "10.0.0.0/30"], 1,
     "sitomer-cli: šablona nedá jméno počítače: jméno má prázdnou část (dvě tečky za sebou "
     "nebo tečku na začátku)."),
    ("PTR name's long part", ["--ptr", "h" * 60 + "{ip}", "10.0.0.0/30"], 1,
     "sitomer-cli: šablona nedá jméno počítače: část jména by byla delší než 63 bajtů."),
    ("PTR name's hyphen", ["--ptr", "-{ip}", "10.0.0.0/30"], 1,
     "sitomer-cli: šablona nedá jméno počítače: část jména začíná nebo končí pomlčkou."),
    # --lookup and --grep --label.
    ("lookup as zones", ["--lookup", good_list, "--reverse-zones", "/dev/null"], 2,
     ("volbu --lookup lze spojit jen s --json, --fields a --check",)),
    ("lookup standard input twice", ["--lookup", "-"], 2,
     ("standardní vstup lze číst jen jednou",)),
    ("diff standard input twice", ["--diff", "-", "-"], 2,
     ("standardní vstup lze číst jen jednou",)),
    ("lookup list missing", ["--lookup", missing, "/dev/null"], 1,
     f"{missing}: Seznam nelze otevřít: soubor nebo adresář neexistuje."),
    ("lookup file missing", ["--lookup", good_list, missing], 1,
     f"{missing}: Soubor nelze otevřít: soubor nebo adresář neexistuje."),
    ("label alone", ["--label", "--lookup", good_list], 2, ("volba --label patří k --grep",)),
    ("label inverted", ["--grep", good_list, "--label", "--invert"], 2,
     ("volbu --label nelze spojit s --invert ani --count",)),
    ("label of too many addresses", ["--grep", good_list, "--label", wide_log], 2,
     f"{wide_log}:1: Vybraný řádek má víc než 4096 různých adres ze seznamu: vypsány jsou "
     "záznamy jen prvních 4096."),
]

for what, args, status, message in CASES:
    done = run(args)
    err = done.stderr.decode()
    if done.returncode != status:
        fail(what, f"status {done.returncode}, not {status}: {err!r}")
    if isinstance(message, str) and err != message + "\n":
        fail(what, f"{err!r}, not {message!r}")
    if isinstance(message, tuple) and not all(hint in err for hint in message):
        fail(what, f"{err!r} lacks {message!r}")
    if not err.strip():
        fail(what, "no message")
    if english_words(err + done.stdout.decode()):
        fail(what, f"English words {english_words(err)} in {err!r}")

# The refusals that are not on standard error: a stream line's row and a line too long.
stream = run(["-"], b"abc\n" + b"9" * 1100 + b"\n").stdout.decode().splitlines()
want = [f"abc                 Neplatná adresa „abc“: {NO_ADDRESS}.",
        "9" * 64 + "… Řádek je delší než 1024 bajtů. Ukázáno je jen prvních 64 bajtů."]
if stream != want:
    fail("stream rows", f"{stream!r}, not {want!r}")

# A line of --lookup that is no address is refused in its row.
rows = run(["--lookup", good_list], b"10.0.0.0/24\n").stdout.decode().splitlines()
if rows != ["10.0.0.0/24\tOčekávána adresa, ne síť ani rozsah."] or english_words(rows[0]):
    fail("lookup rows", repr(rows))

# System errors: a stream that cannot be read, results that cannot be written.
folder = os.open("/", os.O_RDONLY)
done = subprocess.run([CLI, "-"], stdin=folder, capture_output=True, preexec_fn=boundedrun.limit,
                      timeout=boundedrun.MOST_SECONDS)
os.close(folder)
if done.stderr.decode() != "sitomer-cli: Vstup nelze číst: je to adresář.\n":
    fail("stream unreadable", repr(done.stderr))
done = run(["10.0.0.0/8"], stdout="/dev/full")
if (done.returncode, done.stderr.decode()) != (
        1, "sitomer-cli: Výstup nelze zapsat: na zařízení nezbývá místo.\n"):
    fail("output not written", repr(done.stderr))

# The check itself finds what it is to find.
for english_message in ["The string abc does not translate into a valid IP.",
                        "Invalid network mask.", "'abc' is not a valid integer value.",
                        "Seznam nelze otevřít: " + os.strerror(errno.ENOENT) + "."]:
    if not english_words(english_message):
        fail("the English check", f"finds nothing in {english_message!r}")

for name in os.listdir(WORK):
    os.remove(os.path.join(WORK, name))
os.rmdir(WORK)
if failures:
    print(f"{len(failures)} failures", file=sys.stderr)
    sys.exit(1)
print(f"{len(CASES) + 5} refusals in Czech, each naming what is at fault")
