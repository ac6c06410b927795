#pragma once
// A temporary file that goes away with the process that makes it, however
// that process ends: killed included, when nothing of its own can run. A
// small process of its own waits on a pipe that only this process writes;
// when the pipe closes without word that the work is done, it removes the
// file and what SQLite keeps beside it (-wal, -shm, -journal). It stands in
// a session of its own, so that a kill of the whole process group leaves it
// to clean up.

#include <QString>

#include <sys/types.h>

class VigiaProvisoria {
public:
    VigiaProvisoria();
    // Closes the pipe and waits for the watcher: the file is removed unless
    // Listo() came first.
    ~VigiaProvisoria();
    VigiaProvisoria(const VigiaProvisoria&) = delete;
    VigiaProvisoria& operator=(const VigiaProvisoria&) = delete;

    // The file to remove (in place of any named before); told before the
    // file is made.
    void Vigila(const QString& ruta);
    // The work is done: the file is left alone.
    void Listo();

private:
    void Envia(char orden, const QByteArray& datos = {});

    int escritura_ = -1;
    pid_t vigia_ = -1;
};
