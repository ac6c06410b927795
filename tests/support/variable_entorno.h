#pragma once
// An environment variable set for the life of the object, then put back as
// it was (or removed when it was not set).

#include <QByteArray>
#include <QtGlobal>

class VariableEntorno {
public:
    VariableEntorno(const char* nombre, const QByteArray& valor)
        : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)), anterior_(qgetenv(nombre))
    {
        qputenv(nombre_.constData(), valor);
    }
    ~VariableEntorno()
    {
        if (habia_)
            qputenv(nombre_.constData(), anterior_);
        else
            qunsetenv(nombre_.constData());
    }
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

private:
    QByteArray nombre_;
    bool habia_;
    QByteArray anterior_;
};
