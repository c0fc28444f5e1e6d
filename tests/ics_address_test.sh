#!/usr/bin/env bash
# wekset-ics and wekset-pdf on calendars by their address, against servers
# of http and https on 127.0.0.1 that this test starts and stops: a first
# fetch and the cache it fills, a second one answered 304, the cached copy
# when the server is gone or --offline, --refresh, a 404, a redirect to http,
# a redirect loop, 60 MB bodies, a server that never answers, and an address
# whose secret shows nowhere: not in a message, file name, TeX log or PDF.
# Usage: ics_address_test.sh BUILD_DIR
set -u
tests=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
wekset_ics=$build/wekset-ics
for tool in python3 openssl lualatex pdftotext pdfinfo; do
  command -v "$tool" > /dev/null && continue
  [ "${CI:-}" = true ] && { echo "FAIL: $tool is not installed, and CI must run this test"; exit 1; }
  echo "SKIPPED: $tool is not installed"
  exit 77
done
work=$(mktemp -d)
server=""
stop_server() {
  [ -z "$server" ] && return
  kill "$server" 2> /dev/null
  wait "$server" 2> /dev/null
  server=""
}
trap 'stop_server; rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# Only this test's cache and certificate, and no proxy between.
export XDG_CACHE_HOME=$work/cache HOME=$work/home CURL_CA_BUNDLE=$work/certificate.pem
unset http_proxy https_proxy HTTPS_PROXY ALL_PROXY all_proxy WEKSET_FETCH_TIMEOUT
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out certificate.pem -days 2 \
  -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2> openssl.txt ||
  fail "openssl: $(cat openssl.txt)"
mkdir calendars
calendar() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n'
  printf '%s\r\n' "$@"
  printf 'DTSTAMP:20270101T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n'
}
calendar UID:swim@example.com DTSTART:20270105T100000Z DTEND:20270105T110000Z SUMMARY:Swimming \
  > calendars/family.ics
calendar UID:piano@example.com DTSTART:20270106T160000Z RRULE:FREQ=SOMETIMES SUMMARY:Piano \
  > calendars/lessons.ics

python3 "$tests/address_server.py" "$work" "$work/calendars" certificate.pem key.pem &
server=$!
for _ in $(seq 300); do
  [ -f ports ] && break
  kill -0 "$server" 2> /dev/null || fail "the server did not start"
  sleep 0.1
done
read -r http https silent < ports || fail "the server gave no ports"

window=(--tz UTC --from 2027/01/04 --weeks 1)
swimming=$'2027/01/04 01 06\n-2027/01\n05 10:00 Swimming\n'
# Runs wekset-ics on the window and compares its status, standard output and
# standard error (its lines, each ended by a line feed), whole.
expect() {
  local name=$1 status=$2 console=$3 errors=$4
  shift 4
  "$wekset_ics" "${window[@]}" "$@" > console.txt 2> errors.txt
  local actual=$?
  [ "$actual" = "$status" ] || fail "$name: status $actual, expected $status; said: $(cat errors.txt)"
  diff -u <(printf '%s' "$console") console.txt > diff.txt || fail "$name: standard output: $(cat diff.txt)"
  diff -u <(printf '%s' "${errors:+$errors$'\n'}") errors.txt > diff.txt || fail "$name: standard error: $(cat diff.txt)"
  echo "ok   $name"
}
# Leaves in since the requests that the servers saw since the last call,
# one a line.
seen=0
new_requests() {
  touch requests
  since=$(tail -n +"$((seen + 1))" requests)
  seen=$(wc -l < requests)
}

family=https://127.0.0.1:$https/family.ics
host=https://127.0.0.1
expect "first fetch" 0 "$swimming" '' "$family"
new_requests
[ "$since" = 'GET /family.ics 200 -' ] || fail "first fetch: the server saw $since"
[ "$(stat -c %a cache/wekset)" = 700 ] || fail "the cache folder has mode $(stat -c %a cache/wekset)"
copy=cache/wekset/$(printf '%s' "$family" | sha256sum | cut -c 1-64)
[ "$(ls cache/wekset/*)" = "$copy" ] || fail "the cache holds $(ls cache/wekset), not $copy"
[ "$(stat -c %a "$copy")" = 600 ] || fail "the cached copy has mode $(stat -c %a "$copy")"
expect "second fetch, answered 304 from the cache" 0 "$swimming" '' "$family"
new_requests
[ "$since" = 'GET /family.ics 304 "v1"' ] || fail "second fetch: the server saw $since"
# webcal is https, and so the same calendar; a --refresh asks as if nothing
# were cached.
expect "webcal as https" 0 "$swimming" '' "webcal://127.0.0.1:$https/family.ics"
expect "--refresh" 0 "$swimming" '' --refresh "$family"
new_requests
[ "$since" = $'GET /family.ics 304 "v1"\nGET /family.ics 200 -' ] ||
  fail "webcal and --refresh: the server saw $since"
expect "plain http" 0 "$swimming" '' "http://127.0.0.1:$http/family.ics"
new_requests
[ "$since" = 'GET /family.ics 200 -' ] || fail "plain http: the server saw $since"
touch not-a-folder
XDG_CACHE_HOME=$work/not-a-folder expect "a cache that cannot be written" 0 "$swimming" \
  "wekset-ics: $host/…: the copy could not be cached: $work/not-a-folder/wekset: Not a directory" "$family"
new_requests
[ "$since" = 'GET /family.ics 200 -' ] || fail "no cache: the server saw $since"

# A page that comes in place of the calendar is no good copy: the last one
# stays, three days old here.
portal=https://127.0.0.1:$https/portal.ics
expect "a calendar" 0 "$swimming" '' "$portal"
expect "a web page in its place" 1 '' "wekset-ics: $host/…: not an iCalendar file" "$portal"
touch -d "@$(($(date +%s) - 3 * 86400))" "cache/wekset/$(printf '%s' "$portal" | sha256sum | cut -c 1-64)"
expect "its last good copy" 0 "$swimming" "wekset-ics: $host/…: offline; the copy cached 3 days ago is used" \
  --offline "$portal"
new_requests
[ "$since" = $'GET /portal.ics 200 -\nGET /portal.ics 200 "v1"' ] || fail "the portal: the server saw $since"
copies=$(ls cache/wekset)

no_copy() { printf 'wekset-ics: %s/…: cannot be fetched: %s; no copy is cached\n' "$1" "$2"; }
expect "a 404 with no cache" 1 '' "$(no_copy $host 'the server answered 404')" \
  "https://127.0.0.1:$https/missing.ics"
expect "a redirect from https to http" 1 '' "$(no_copy $host 'a redirect away from https is refused')" \
  "https://127.0.0.1:$https/to-http.ics"
expect "a redirect loop" 1 '' "$(no_copy $host 'it redirects more than 5 times')" \
  "https://127.0.0.1:$https/loop.ics"
new_requests
[ "$(sort <<< "$since" | uniq -c | sed 's/^ *//')" = $'6 GET /loop.ics 302 -\n1 GET /missing.ics 404 -\n1 GET /to-http.ics 302 -' ] ||
  fail "the 404 and redirects: the server saw $since"
expect "60 MB, sent without its length" 1 '' "$(no_copy $host 'it is larger than 50 MB')" \
  "https://127.0.0.1:$https/large.ics"
expect "60 MB, its length sent first" 1 '' "$(no_copy http://127.0.0.1 'it is larger than 50 MB')" \
  "http://127.0.0.1:$http/large-declared.ics"
export WEKSET_FETCH_TIMEOUT=2
expect "a server that never answers https" 1 '' "$(no_copy $host 'no connection within 2 seconds')" \
  "https://127.0.0.1:$silent/family.ics"
expect "a server that never answers http" 1 '' "$(no_copy http://127.0.0.1 'no complete answer within 2 seconds')" \
  "http://127.0.0.1:$silent/family.ics"
unset WEKSET_FETCH_TIMEOUT
[ "$(ls cache/wekset)" = "$copies" ] || fail "failed fetches were cached: $(ls cache/wekset)"

# The address's secret is in its user information, its path and its query.
# The warning about the calendar names it by its scheme and host alone, and
# the PDF is made from it in one command.
token=Zq7XkS3cr3tT0k3n
secret="https://calendar-$token:$token@127.0.0.1:$https/private/$token/lessons.ics?key=$token"
piano=$'2027/01/04 01 06\n-2027/01\n06 16:00 Piano\n'
rule_warning='wekset-ics: https://127.0.0.1/…: the event "Piano": its rule "FREQ=SOMETIMES" cannot be read, so only its first occurrence is shown'
expect "an address with a secret" 0 "$piano" "$rule_warning" "$secret"
mkdir pdf
(cd pdf && "$build/wekset-pdf" "${window[@]}" "$secret" > ../pdf-console.txt 2> ../pdf-errors.txt) ||
  fail "wekset-pdf on the secret address: $(cat pdf-errors.txt)"
[ "$(cat pdf-errors.txt)" = "$rule_warning" ] || fail "wekset-pdf said: $(cat pdf-errors.txt)"
so_far='...so far so good.......................................'
made=$'[2027/01/04 01 06]\n'"$so_far"$'\n[wek.tex] created successfully. Do "pdflatex wek.tex" now\n[wek.pdf] 1 page'
[ "$(grep -vx 'indexing the fonts, first run only' pdf-console.txt)" = "$made" ] ||
  fail "wekset-pdf wrote: $(cat pdf-console.txt)"
pdftotext pdf/wek.pdf pdf/text.txt || fail "the PDF's text cannot be read"
pdfinfo pdf/wek.pdf > pdf/info.txt || fail "the PDF's metadata cannot be read"
grep -q '16:00 Piano' pdf/text.txt || fail "the PDF does not show the lesson: $(cat pdf/text.txt)"
found=$( (
  ls -aR .
  cat console.txt errors.txt pdf-console.txt pdf-errors.txt cache/wekset/* pdf/*
) | grep -a -c -e "$token")
[ "$found" = 0 ] || fail "the secret shows: $(grep -a -r -l -e "$token" cache pdf ./*.txt)"
echo "ok   the secret shows in no message, file name, TeX log or PDF"
(cd pdf && "$build/wekset-pdf" "${window[@]}" "$family" > ../pdf-console.txt 2> ../pdf-errors.txt) ||
  fail "wekset-pdf on an address: $(cat pdf-errors.txt)"
[ ! -s pdf-errors.txt ] || fail "wekset-pdf said: $(cat pdf-errors.txt)"
pdftotext -raw pdf/wek.pdf - | tr "\n" " " | grep -q '10:00 Swimming' || fail "the PDF does not show the swimming"
echo "ok   wekset-pdf https://127.0.0.1:PORT/family.ics"

# With the server gone, the cached copy serves, with its age; made three
# hours old, it is said to be so.
stop_server
touch -d "@$(($(date +%s) - 3 * 3600 - 60))" "$copy"
expect "the server gone" 0 "$swimming" \
  "wekset-ics: $host/…: cannot be fetched: the server cannot be reached; the copy cached 3 hours ago is used" \
  "$family"
expect "--offline" 0 "$swimming" "wekset-ics: $host/…: offline; the copy cached 3 hours ago is used" \
  --offline "$family"
expect "--offline with no copy" 1 '' "wekset-ics: $host/…: offline; no copy is cached" \
  --offline "https://127.0.0.1:$https/missing.ics"
expect "--refresh with the server gone" 1 '' \
  "wekset-ics: $host/…: cannot be fetched: the server cannot be reached" --refresh "$family"
expect "--offline and --refresh" 2 '' "wekset-ics: --offline and --refresh cannot be used together"$'\n'"$("$wekset_ics" --help | head -n 2)" \
  --offline --refresh "$family"
