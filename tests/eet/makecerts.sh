#!/usr/bin/env bash
# Makes the certificates an EET test needs in folder $1: a CA and a server certificate for the
# test service on 127.0.0.1, and a till's PKCS#12 (RC2-40, as the real test ones) issued by a CA
# of its own. $2: the till's EIČ (the certificate's CN), $3: the PKCS#12 password.
set -euo pipefail
dir=$1 eic=${2:-CZ00000019} password=${3:-eet}
cd "$dir"
quiet() { "$@" >/dev/null 2>&1 || { echo "makecerts: $* failed" >&2; "$@"; exit 1; }; }

quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout tls-ca.key -out tls-ca.pem -days 30 \
    -subj "/CN=Velmorin test TLS CA"
quiet openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=localhost"
printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >server.ext
quiet openssl x509 -req -in server.csr -CA tls-ca.pem -CAkey tls-ca.key -CAcreateserial \
    -out server.pem -days 30 -extfile server.ext

quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout till-ca.key -out till-ca.pem -days 30 \
    -subj "/CN=Velmorin test EET CA"
quiet openssl req -newkey rsa:2048 -nodes -keyout till.key -out till.csr -subj "/CN=$eic"
quiet openssl x509 -req -in till.csr -CA till-ca.pem -CAkey till-ca.key -CAcreateserial \
    -out till.pem -days 366
quiet openssl pkcs12 -export -legacy -inkey till.key -in till.pem -out till.p12 \
    -passout "pass:$password"
rm -f till.key till.csr server.csr server.ext
