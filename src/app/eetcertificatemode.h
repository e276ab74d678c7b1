#pragma once

struct TCommandLine;

// `velmorin --eet-import-certificate FILE`: reads the PKCS#12 password from standard input (not
// echoed on a terminal), keeps the till's key and certificate in the data folder and tells the
// certificate's name, issuer and validity. Exit status: 0 taken, 1 refused or not written.
int RunEetCertificateImport(const TCommandLine &commandLine);
