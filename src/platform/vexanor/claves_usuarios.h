#pragma once
// The application users' passwords of a database made from db/: the demo
// data writes them in clear, the sign-in reads them enciphered with the
// installation's key.

namespace ado {
class Connection;
}

// Enciphers with the installation's key every password of TA_USUARIOS that
// is not enciphered with it yet; a password it already deciphers is left as
// it is, so running it twice changes nothing. Failures reach the caller.
void CifraClavesUsuarios(ado::Connection& cnn);
