#!/usr/bin/env bash
# The main job on a fresh machine: installs and builds, starts a throw-away PostgreSQL with a
# site database and the cloud stand-in, runs the service against them for a few cycles as the
# local endpoint and shows its log. `--quick` runs one cycle. Everything lives in a temp dir.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

cycles=3
if [[ "${1:-}" == "--quick" ]]; then cycles=1; fi
build="${TALVERY_DEMO_BUILD:-$repo/build-demo}"

if [[ "${TALVERY_DEMO_SKIP_SETUP:-}" != 1 ]]; then bash scripts/setup.sh; fi
if [[ ! -f "$build/build.ninja" ]]; then cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null; fi
cmake --build "$build" -j"$(nproc)" --target talvery-sync talvery-cloud-standin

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
  rm -rf "$work"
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

export PGPASSWORD="$fallback"
psql_site() { psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pgport" -U postgres "$@"; }
psql_site -d postgres -c "CREATE DATABASE site"
psql_site -d site -f src/service/schema/base_site_schema.sql >/dev/null
psql_site -d site <<'SQL'
INSERT INTO empresa (idt, cnpj, razao_social, nome, cidade, estado)
  VALUES (1, '12.345.678/0001-95', 'Posto Demonstração Ltda', 'Posto Demo', 'Curitiba', 'PR');
INSERT INTO fechacaixa (dtmov, fechado, matricula, idt, integracaoweb)
  VALUES (current_date, 'N', '1', 0, 'N');
INSERT INTO pedido (valortotal, hsmov, situ, cupom, turno, pdv, dtem, integracaoweb, formapg)
  VALUES (150.00, '08:15:00', 'F', 101, 1, '1', current_date, 'N', 'DINHEIRO'),
         (89.90, '08:42:00', 'F', 102, 1, '1', current_date, 'N', 'CARTAO');
SQL
unset PGPASSWORD

echo "== cloud stand-in"
"$build/src/standin/talvery-cloud-standin" --demo >"$work/standin.url" 2>"$work/standin.err" &
standin_pid=$!
# Under a loaded machine the stand-in may take a while to print its address.
for _ in $(seq 300); do [[ -s "$work/standin.url" ]] && break; sleep 0.1; done
cloud=$(head -n1 "$work/standin.url")
[[ -n "$cloud" ]] || { cat "$work/standin.err"; exit 1; }
echo "   $cloud"

root="$work/root"
mkdir -p "$root/etc/talvery"
printf 'POSTGRES:127.0.0.1:%s:site\n' "$pgport" >"$root/etc/talvery/VINTORAWEB.INI"
printf '[SERVIDOR]\nURL=%s\nSERVICO=LOCAL\n' "$cloud" >"$root/etc/talvery/IP.INI"
# The public-IP echo page of the device inventory is the stand-in's too: the demo talks to
# nothing beyond the loopback.
(umask 077; printf 'db_password_seed=%s\ndb_password_key=%s\ndb_fallback_password=%s\nfueling_integrity_salt=%s\npublic_ip_echo_url=%s\n' \
  "$seed" "$key" "$fallback" "$salt" "${cloud%/}/ip" >"$root/etc/talvery/instalacao.conf")

# Installed as on a site: the self-update check of each cycle wants the program at its own path.
mkdir -p "$root/opt/talvery" "$root/var/lib/talvery/tmp"
cp "$build/src/app/talvery-sync" "$root/opt/talvery/VintoraWebService.exe"

echo "== talvery-sync, $cycles cycle(s) against the local endpoint"
status=0
"$root/opt/talvery/VintoraWebService.exe" --raiz "$root" --ciclos "$cycles" || status=$?

echo "== log"
log=$(find "$root/var/log/talvery/Vintora" -name 'LogVintoraWeb*.txt' | sort)
[[ -n "$log" ]] && cat $log
if [[ $status -ne 0 ]]; then echo "talvery-sync ended with $status"; exit "$status"; fi
grep -q "Fim Volta Para a Thread" $log || { echo "no full cycle in the log"; exit 1; }
grep -q "Atualizando SCANNTECH" $log || { echo "the login's partner steps did not run"; exit 1; }
echo "== demo finished: $cycles cycle(s)"
