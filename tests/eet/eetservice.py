#!/usr/bin/env python3
"""The project's own EET test service on 127.0.0.1 over TLS.

It checks what the real service checks: the signature (verified by Debian's xmlsec1 command
against the certificate in the message, itself checked against the till CA by openssl), the
message's size and bytes, the header, every field's pattern, prvni_zaslani true only once per
sale, Data byte for byte the same on every message of a sale, and a uuid never reused. It logs
each message as a JSON line and answers as the mode file says:
  pok            a confirmation (test="true")
  error N        Chyba kod=N
  delay S        a confirmation after S seconds
  silent         no answer at all (the connection is held, then dropped)
"""
import argparse
import base64
import http.server
import json
import os
import re
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import uuid as uuidlib
import xml.etree.ElementTree as ET

SOAP = "http://schemas.xmlsoap.org/soap/envelope/"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
DS = "http://www.w3.org/2000/09/xmldsig#"
EET = "http://fs.gov.cz/eet/schema/v4"
EXC = "http://www.w3.org/2001/10/xml-exc-c14n#"

CODE = r"[0-9a-zA-Z.,:;/#\-_ ]"
AMOUNT = r"((0|-?[1-9]\d{0,7})\.\d\d|-0\.(0[1-9]|[1-9]\d))"
DATE = r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d"
UUID = r"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"
DATA_FIELDS = {
    "eic_popl": (True, r"CZ[0-9]{8,10}"),
    "eic_poverujiciho": (False, r"CZ[0-9]{8,10}"),
    "povereni_vice_popl": (False, r"true|false"),
    "id_jednotky": (True, r"[1-9][0-9]{0,8}"),
    "id_pokl": (True, CODE + r"{1,20}"),
    "porad_cis": (True, CODE + r"{1,25}"),
    "dat_trzby": (True, DATE),
    "celk_trzba": (True, AMOUNT),
    "urceno_cerp_zuct": (False, AMOUNT),
    "cerp_zuct": (False, AMOUNT),
}
HEADER_FIELDS = {
    "uuid_zpravy": (True, UUID),
    "dat_odesl": (True, DATE),
    "prvni_zaslani": (True, r"true|false"),
    "overeni": (False, r"true|false"),
}
SALE_KEY = ["eic_popl", "id_jednotky", "id_pokl", "porad_cis", "dat_trzby", "celk_trzba"]


class Refusal(Exception):
    def __init__(self, code, text):
        super().__init__(text)
        self.code = code
        self.text = text


def q(ns, name):
    return "{%s}%s" % (ns, name)


def check_fields(element, rules, what):
    for name in element.attrib:
        if name not in rules:
            raise Refusal(3, "%s: unknown attribute %s" % (what, name))
    for name, (required, pattern) in rules.items():
        value = element.get(name)
        if value is None:
            if required:
                raise Refusal(3, "%s: %s missing" % (what, name))
            continue
        if not re.fullmatch(pattern, value):
            raise Refusal(3, "%s: %s=%r has the wrong form" % (what, name, value))


class Service:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.sales = {}   # sale key -> the Data bytes of its first message
        self.uuids = set()
        self.log = open(args.log, "a", buffering=1)

    def mode(self):
        try:
            with open(self.args.mode_file) as f:
                return f.read().split()
        except FileNotFoundError:
            return ["pok"]

    def verify_signature(self, body, root):
        security = root.find("./%s/%s" % (q(SOAP, "Header"), q(WSSE, "Security")))
        token = security.find(q(WSSE, "BinarySecurityToken"))
        if token is None or not (token.text or "").strip():
            raise Refusal(4, "no BinarySecurityToken")
        der = base64.b64decode(token.text)
        with tempfile.TemporaryDirectory() as tmp:
            cert = os.path.join(tmp, "cert.der")
            with open(cert, "wb") as f:
                f.write(der)
            pem = os.path.join(tmp, "cert.pem")
            subprocess.run(["openssl", "x509", "-inform", "DER", "-in", cert, "-out", pem],
                           check=True, capture_output=True)
            chain = subprocess.run(["openssl", "verify", "-CAfile", self.args.till_ca, pem],
                                   capture_output=True, text=True)
            if chain.returncode != 0:
                raise Refusal(4, "certificate not issued by the till CA: " + chain.stdout +
                              chain.stderr)
            message = os.path.join(tmp, "message.xml")
            with open(message, "wb") as f:
                f.write(body)
            verify = subprocess.run(
                ["xmlsec1", "--verify", "--pubkey-cert-pem", pem,
                 "--id-attr:Id", "%s:Body" % SOAP, "--enabled-reference-uris", "same-doc",
                 message], capture_output=True, text=True)
            if verify.returncode != 0:
                raise Refusal(4, "xmlsec1: " + verify.stderr.strip()[-500:])

    def check(self, body):
        if len(body) > 12000:
            raise Refusal(7, "message of %d bytes" % len(body))
        if any(not (b in (9, 10, 13) or 32 <= b <= 126) for b in body):
            raise Refusal(2, "a byte outside 9, 10, 13, 32-126")
        try:
            root = ET.fromstring(body)
        except ET.ParseError as e:
            raise Refusal(3, "not XML: %s" % e)
        if root.tag != q(SOAP, "Envelope"):
            raise Refusal(3, "not a SOAP envelope")
        header = root.find(q(SOAP, "Header"))
        if header is None or [c.tag for c in header] != [q(WSSE, "Security")]:
            raise Refusal(3, "the header must hold wsse:Security and nothing else")
        security = header[0]
        if [c.tag for c in security] != [q(WSSE, "BinarySecurityToken"), q(DS, "Signature")]:
            raise Refusal(3, "wsse:Security must hold the token and the signature only")
        signature = security.find(q(DS, "Signature"))
        info = signature.find(q(DS, "SignedInfo"))
        refs = info.findall(q(DS, "Reference"))
        body_el = root.find(q(SOAP, "Body"))
        if body_el is None:
            raise Refusal(3, "no Body")
        body_id = body_el.get(q(WSU, "Id"))
        if len(refs) != 1 or refs[0].get("URI") != "#%s" % body_id:
            raise Refusal(4, "the signature must reference exactly the Body")
        algorithms = {
            "c14n": info.find(q(DS, "CanonicalizationMethod")).get("Algorithm"),
            "sig": info.find(q(DS, "SignatureMethod")).get("Algorithm"),
            "digest": refs[0].find(q(DS, "DigestMethod")).get("Algorithm"),
            "transforms": [t.get("Algorithm") for t in refs[0].iter(q(DS, "Transform"))],
        }
        if algorithms != {"c14n": EXC, "sig": "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                          "digest": "http://www.w3.org/2001/04/xmlenc#sha256",
                          "transforms": [EXC]}:
            raise Refusal(4, "algorithms %r" % algorithms)
        str_ref = signature.find("./%s/%s/%s" % (q(DS, "KeyInfo"),
                                                 q(WSSE, "SecurityTokenReference"),
                                                 q(WSSE, "Reference")))
        token = security.find(q(WSSE, "BinarySecurityToken"))
        if str_ref is None or str_ref.get("URI") != "#%s" % token.get(q(WSU, "Id")):
            raise Refusal(4, "KeyInfo must reference the BinarySecurityToken")
        if not self.args.no_verify:
            self.verify_signature(body, root)
        trzba = body_el.find(q(EET, "Trzba"))
        if trzba is None or len(body_el) != 1:
            raise Refusal(3, "the Body must hold Trzba only")
        hlavicka = trzba.find(q(EET, "Hlavicka"))
        data = trzba.find(q(EET, "Data"))
        if hlavicka is None or data is None:
            raise Refusal(3, "Trzba needs Hlavicka and Data")
        check_fields(hlavicka, HEADER_FIELDS, "Hlavicka")
        check_fields(data, DATA_FIELDS, "Data")
        raw = re.findall(rb"<Data\b[^>]*>", body)
        if len(raw) != 1:
            raise Refusal(3, "one Data element")
        return hlavicka, data, raw[0]

    def handle(self, body):
        entry = {"received": time.time()}
        try:
            hlavicka, data, raw = self.check(body)
        except Refusal as r:
            entry.update(problem=r.text, code=r.code)
            self.log.write(json.dumps(entry) + "\n")
            return r.code, r.text, None, ""
        uuid = hlavicka.get("uuid_zpravy")
        first = hlavicka.get("prvni_zaslani") == "true"
        overeni = hlavicka.get("overeni") == "true"
        entry.update(uuid=uuid, first=first, overeni=overeni, data=raw.decode("ascii"),
                     porad_cis=data.get("porad_cis"))
        key = "|".join(data.get(k) for k in SALE_KEY)
        problem = None
        with self.lock:
            if uuid in self.uuids:
                problem = "uuid_zpravy used again"
            self.uuids.add(uuid)
            if not overeni and problem is None:
                if key in self.sales:
                    if first:
                        problem = "prvni_zaslani=true on a sale sent before"
                    elif self.sales[key] != raw:
                        problem = "Data differs from the sale's first message"
                else:
                    self.sales[key] = raw
        if problem:
            entry.update(problem=problem, code=8)
            self.log.write(json.dumps(entry) + "\n")
            return 8, problem, uuid, ""
        mode = self.mode()
        entry["mode"] = " ".join(mode)
        self.log.write(json.dumps(entry) + "\n")
        if overeni:
            return 0, "Overeni OK", uuid, ""
        if mode[0] == "error":
            return int(mode[1]), "Chyba %s" % mode[1], uuid, ""
        if mode[0] == "silent":
            return None, None, uuid, ""
        if mode[0] == "delay":
            time.sleep(float(mode[1]))
        return "pok", None, uuid, str(uuidlib.uuid4()) + "-ff"


def answer(uuid, code, text, pok):
    head = '<eet:Hlavicka uuid_zpravy="%s"%s/>' % (
        uuid or "", ' dat_prij="%s"' % time.strftime("%Y-%m-%dT%H:%M:%S+01:00") if pok else "")
    if pok:
        result = '<eet:Potvrzeni pok="%s" test="true"/>' % pok
    else:
        result = '<eet:Chyba kod="%d">%s</eet:Chyba>' % (code, text.replace("&", "&amp;")
                                                       .replace("<", "&lt;"))
    return ('<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope xmlns:soapenv="%s">'
            '<soapenv:Body><eet:Odpoved xmlns:eet="%s">%s%s</eet:Odpoved></soapenv:Body>'
            '</soapenv:Envelope>' % (SOAP, EET, head, result)).encode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--till-ca", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode-file", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    # For the benchmark: an answer at once, the signature left to the tests.
    parser.add_argument("--no-verify", action="store_true")
    args = parser.parse_args()
    service = Service(args)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def do_POST(self):
            if self.path != "/eet/services/EETServiceSOAP/v4" or \
                    self.headers.get("SOAPAction") != "http://fs.gov.cz/eet/OdeslaniTrzby" or \
                    not self.headers.get("Content-Type", "").startswith("text/xml"):
                self.send_error(404)
                return
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            code, text, uuid, pok = service.handle(body)
            if code is None:
                time.sleep(60)
                self.close_connection = True
                return
            reply = answer(uuid, 0 if pok else code, text, pok)
            self.send_response(200)
            self.send_header("Content-Type", "text/xml; charset=utf-8")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    # A test that dies leaves no service behind.
    parent = os.getppid()

    def watch_parent():
        while os.getppid() == parent:
            time.sleep(0.5)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    if args.port_file:
        with open(args.port_file + ".tmp", "w") as f:
            f.write(str(server.server_address[1]))
        os.rename(args.port_file + ".tmp", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
