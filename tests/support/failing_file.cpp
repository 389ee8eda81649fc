#include "failing_file.h"

#include "game_file.h"

namespace {

class FailingFile : public QFile {
public:
    FailingFile(const QString& path, qint64 budget, std::shared_ptr<qint64> written)
        : QFile(path), budget_(budget), written_(std::move(written)) {}

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (*written_ + length > budget_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 result = QFile::writeData(data, length);
        if (result > 0) {
            *written_ += result;
        }
        return result;
    }

private:
    qint64 budget_;
    std::shared_ptr<qint64> written_;
};

}  // namespace

FailingWrites::FailingWrites(qint64 budget) : written_(std::make_shared<qint64>(0)) {
    setGameFileDeviceFactory([budget, written = written_](const QString& path) {
        return std::make_unique<FailingFile>(path, budget, written);
    });
}

FailingWrites::~FailingWrites() {
    setGameFileDeviceFactory({});
}
