#!/usr/bin/env python3
"""Makes a throwaway certificate for 127.0.0.1 and its key for the TLS tests.

makecert.py <folder> [--expired]
Writes <folder>/cert.pem and <folder>/key.pem: a self-signed EC certificate for
the address 127.0.0.1 (it may vouch for itself), valid from a day ago for a year,
or with --expired only in 2001. Nothing is kept in the repository: every test run
makes its own.
"""

import datetime
import ipaddress
import os
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID


def main():
    folder = sys.argv[1]
    expired = "--expired" in sys.argv[2:]
    key = ec.generate_private_key(ec.SECP256R1())
    # A name of its own: a client that trusts an earlier one of these never takes
    # this one for it.
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1"),
                      x509.NameAttribute(NameOID.ORGANIZATION_NAME, "loopback test %x" % x509.random_serial_number())])
    if expired:
        start = datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc)
        end = datetime.datetime(2001, 12, 31, tzinfo=datetime.timezone.utc)
    else:
        start = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(days=1)
        end = start + datetime.timedelta(days=365)
    cert = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(start)
        .not_valid_after(end)
        .add_extension(x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]), critical=False)
        .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
        .sign(key, hashes.SHA256())
    )
    with open(os.path.join(folder, "cert.pem"), "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(os.path.join(folder, "key.pem"), "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))


if __name__ == "__main__":
    main()
