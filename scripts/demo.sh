#!/usr/bin/env bash
# The main job on a fresh machine: installs and builds, starts a throw-away PostgreSQL with the
# demo's two site databases (data/demo/sites) and the cloud stand-in serving the demo's data set
# (data/demo/standin), runs the service against them for a few cycles as the local endpoint and
# prints a summary of what each cycle synchronised. `--quick` runs one cycle. Everything lives in
# a folder under /tmp that the run keeps, with the full log.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

cycles=3
if [[ "${1:-}" == "--quick" ]]; then cycles=1; fi
build="${TALVERY_DEMO_BUILD:-$repo/build-demo}"

if [[ "${TALVERY_DEMO_SKIP_SETUP:-}" != 1 ]]; then bash scripts/setup.sh; fi
if [[ ! -f "$build/build.ninja" ]]; then cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; fi
# The build shows one line (on a terminal its step count, updated in place); its whole output,
# kept in the build folder, is shown only when it fails.
build_log="$build/demo-build.log"
build_line="== build of talvery-sync, the cloud stand-in and the demo tool"
printf '%s' "$build_line"
build_status=0
cmake --build "$build" -j"$(nproc)" --target talvery-sync talvery-cloud-standin talvery-demo 2>&1 |
  tee "$build_log" | {
  if [[ -t 1 ]]; then
    while IFS= read -r line; do
      if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
        printf '\r%s: step %s of %s' "$build_line" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
      fi
    done
  else
    cat >/dev/null
  fi
} || build_status=$?
echo
if [[ $build_status -ne 0 ]]; then
  cat "$build_log"
  echo "the build failed ($build_status); its output is in $build_log"
  exit "$build_status"
fi

pgbin=/usr/lib/postgresql/15/bin
[[ -x "$pgbin/initdb" ]] || pgbin=$(pg_config --bindir)

work=$(mktemp -d /tmp/talvery-demo.XXXXXX)
chmod 755 "$work"
standin_pid=""
# PostgreSQL refuses to run as root: the server runs as an unprivileged user, like the tests.
run_pg() { "$@"; }
if [[ $(id -u) -eq 0 ]]; then
  pguser=postgres
  id "$pguser" >/dev/null 2>&1 || pguser=nobody
  run_pg() { runuser -u "$pguser" -- "$@"; }
fi

cleanup() {
  if [[ -n "$standin_pid" ]]; then kill "$standin_pid" 2>/dev/null || true; fi
  if [[ -f "$work/pg/data/postmaster.pid" ]]; then
    run_pg "$pgbin/pg_ctl" -D "$work/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

# A loopback port nobody answers on (bash's /dev/tcp: a refused connect means free).
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
}

# Installation secrets of the demo, made up for this run only.
fallback="demo-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
seed="demo-seed-$RANDOM"
key="demo-key-$RANDOM"
# 52 letters and digits, as the site's other programs digest fuelings with.
salt=$(od -An -N26 -tx1 /dev/urandom | tr -d ' \n')

echo "== PostgreSQL in $work/pg"
mkdir -p "$work/pg"
printf '%s\n' "$fallback" >"$work/pg/pwfile"
chmod 700 "$work/pg"
if [[ $(id -u) -eq 0 ]]; then chown -R "$pguser" "$work/pg"; fi
run_pg "$pgbin/initdb" -D "$work/pg/data" -U postgres --auth=scram-sha-256 \
  --pwfile="$work/pg/pwfile" -E UTF8 --locale=C.UTF-8 >"$work/pg/initdb.log" 2>&1 ||
  { cat "$work/pg/initdb.log"; exit 1; }
rm -f "$work/pg/pwfile"
# A port found free can be taken by another program before the server binds it (the test
# suites start clusters of their own at the same time): try a few ports before giving up.
for attempt in 1 2 3 4 5; do
  pgport=$(free_port)
  if run_pg "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -c port=$pgport -c unix_socket_directories=$work/pg" \
    start >/dev/null; then
    break
  fi
  if ((attempt == 5)); then cat "$work/pg/server.log"; exit 1; fi
done

# The service gives the role postgres the password it derives on its first connect; the demo's
# own helper reads the sites as a superuser role of its own, which the service leaves alone.
observer_password="demo-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
PGPASSWORD="$fallback" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pgport" -U postgres -d postgres \
  -v pw="$observer_password" <<'SQL'
CREATE ROLE talvery_demo SUPERUSER LOGIN PASSWORD :'pw';
SQL
export PGUSER=talvery_demo PGPASSWORD="$observer_password"
demo_tool="$build/tools/demo/talvery-demo"
# The running site first, as a site adds the new database after its own.
sites=(operando)
for dir in data/demo/sites/*/; do
  name=$(basename "$dir")
  [[ "$name" == operando ]] || sites+=("$name")
done
for name in "${sites[@]}"; do
  echo "== site $name from data/demo/sites/$name"
  # TALVERY_DEMO_SITE_ENCODING=WIN1252 makes the sites as the older ones were made.
  create="CREATE DATABASE site_$name OWNER postgres"
  if [[ -n "${TALVERY_DEMO_SITE_ENCODING:-}" ]]; then
    create+=" TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C'"
    create+=" ENCODING '$TALVERY_DEMO_SITE_ENCODING'"
  fi
  psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pgport" -d postgres -c "$create"
  "$demo_tool" site --host 127.0.0.1 --port "$pgport" --db "site_$name" --pasta "data/demo/sites/$name"
done

echo "== cloud stand-in"
"$build/src/standin/talvery-cloud-standin" --demo --record "$work/standin-record.jsonl" \
  >"$work/standin.url" 2>"$work/standin.err" &
standin_pid=$!
# Under a loaded machine the stand-in may take a while to print its address.
for _ in $(seq 300); do [[ -s "$work/standin.url" ]] && break; sleep 0.1; done
cloud=$(head -n1 "$work/standin.url")
[[ -n "$cloud" ]] || { cat "$work/standin.err"; exit 1; }
echo "   $cloud"

root="$work/root"
mkdir -p "$root/etc/talvery"
# The connection list may hold passwords: the service reads it only when its owner alone may.
(umask 077; for name in "${sites[@]}"; do
  printf 'POSTGRES:127.0.0.1:%s:site_%s\n' "$pgport" "$name"
done >"$root/etc/talvery/VINTORAWEB.INI")
printf '[SERVIDOR]\nURL=%s\nSERVICO=LOCAL\n' "$cloud" >"$root/etc/talvery/IP.INI"
# The public-IP echo page of the device inventory is the stand-in's too: the demo talks to
# nothing beyond the loopback.
(umask 077; printf 'db_password_seed=%s\ndb_password_key=%s\ndb_fallback_password=%s\nfueling_integrity_salt=%s\npublic_ip_echo_url=%s\n' \
  "$seed" "$key" "$fallback" "$salt" "${cloud%/}/ip" >"$root/etc/talvery/instalacao.conf")

# Installed as on a site: the self-update check of each cycle wants the program at its own path.
mkdir -p "$root/opt/talvery" "$root/var/lib/talvery/tmp"
cp "$build/src/app/talvery-sync" "$root/opt/talvery/VintoraWebService.exe"

# Each cycle is one start of the program, so that each site's tables can be photographed
# between cycles; the summary compares the photos.
mkdir -p "$work/fotos"
photograph() {
  for name in "${sites[@]}"; do
    "$demo_tool" foto --host 127.0.0.1 --port "$pgport" --db "site_$name" --saida "$work/fotos/$name.$1.json"
  done
}
echo "== talvery-sync, $cycles cycle(s) against the local endpoint"
photograph 0
status=0
for ((n = 1; n <= cycles; n++)); do
  # The server's notices on a new site's first connect (every list entry runs) go to stderr.
  "$root/opt/talvery/VintoraWebService.exe" --raiz "$root" --ciclos 1 2>>"$work/talvery-sync.stderr" ||
    { status=$?; break; }
  photograph "$n"
done

# The stand-in writes its record when it stops.
kill "$standin_pid"
wait "$standin_pid" 2>/dev/null || true
standin_pid=""

site_args=()
for name in "${sites[@]}"; do site_args+=(--site "$name=POSTGRES:127.0.0.1:$pgport:site_$name"); done
echo "== summary"
"$demo_tool" resumo --registro "$work/standin-record.jsonl" --log "$root/var/log/talvery" \
  --fotos "$work/fotos" "${site_args[@]}"
echo "   run folder (kept): $work"

mapfile -t logs < <(find "$root/var/log/talvery/Vintora" -name 'LogVintoraWeb*.txt' | sort)
if [[ $status -ne 0 ]]; then
  tail -n 20 "$work/talvery-sync.stderr"
  echo "talvery-sync ended with $status"
  exit "$status"
fi
((${#logs[@]} > 0)) || { echo "no log written"; exit 1; }
done_cycles=$(cat "${logs[@]}" | grep -c "Fim Volta Para a Thread" || true)
((done_cycles == cycles)) || { echo "$done_cycles of $cycles cycles ended in the log"; exit 1; }
if grep -h "não disponível" "${logs[@]}"; then echo "a step of the cycle is not available"; exit 1; fi
echo "== demo finished: $cycles cycle(s) over ${#sites[@]} sites"
