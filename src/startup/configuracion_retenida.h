#pragma once
// Settings read once for a long routine: while a ConfiguracionRetenida
// lives, every setting Cfg reads is kept (as the sales programs keep them)
// and read from the store once, so a save that reads the same settings for
// each of many documents reads each of them once. The kept values are
// dropped when the last one ends, unless this program keeps the cache
// anyway. A setting written through GrabaDfg meanwhile is read again.

class ConfiguracionRetenida {
public:
    ConfiguracionRetenida();
    ~ConfiguracionRetenida();
    ConfiguracionRetenida(const ConfiguracionRetenida&) = delete;
    ConfiguracionRetenida& operator=(const ConfiguracionRetenida&) = delete;
};
