#include "wine_registry.h"

#include <QProcess>

#include <sstream>

namespace {

// Runs "wine reg ARGUMENTS" to its end; its standard output, or nothing when it failed.
std::optional<std::string> runReg(const QStringList& arguments)
{
    QProcess reg;
    reg.start(QStringLiteral("wine"), QStringList{QStringLiteral("reg")} + arguments);
    if (!reg.waitForFinished(60000) || reg.exitStatus() != QProcess::NormalExit || reg.exitCode() != 0)
        return std::nullopt;
    return reg.readAllStandardOutput().toStdString();
}

} // namespace

std::optional<std::string> registryDefaultValue(const std::string& key)
{
    const std::optional<std::string> answer =
        runReg({QStringLiteral("query"), QString::fromStdString(key), QStringLiteral("/ve")});
    if (!answer)
        return std::nullopt;
    // "    (默认)    REG_SZ    value": the value's name is in the prefix's language, its type is not.
    std::istringstream lines(*answer);
    const std::string type = "    REG_SZ    ";
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(type);
        if (at == std::string::npos)
            continue;
        std::string value = line.substr(at + type.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        return value;
    }
    return std::nullopt;
}

bool deleteRegistryKey(const std::string& key)
{
    if (!runReg({QStringLiteral("query"), QString::fromStdString(key)}))
        return true;
    return runReg({QStringLiteral("delete"), QString::fromStdString(key), QStringLiteral("/f")}).has_value();
}

bool setRegistryNumber(const std::string& key, const std::string& name, std::optional<unsigned long> value)
{
    const QString k = QString::fromStdString(key);
    const QString v = QString::fromStdString(name);
    if (!value) {
        if (!runReg({QStringLiteral("query"), k, QStringLiteral("/v"), v}))
            return true;
        return runReg({QStringLiteral("delete"), k, QStringLiteral("/v"), v, QStringLiteral("/f")}).has_value();
    }
    return runReg({QStringLiteral("add"), k, QStringLiteral("/v"), v, QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                      QStringLiteral("/d"), QString::number(*value), QStringLiteral("/f")})
        .has_value();
}
