// Every button of tabs 0 to 16 pressed once, with its row's fields filled as an
// operator would: each must call its own library function once, and nothing
// else. The library's trace (ZDS4_TRACE=stderr) tells which function ran and
// which frames reached the simulated controller; the expected mnemonic and
// target of each function come from the library's own function list.

#include "pages_fixture.h"

#include "ZDS4_DLL.h"
#include "protocol/setting_tables.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace pages_test;
using namespace zds4::exchange;

namespace {

struct FunctionInfo {
    const char* name;
    const char* engine;
    int row;
    char target;
    const char* kind;
    const char* tag;
};

#define ZDS4_FUNCTION_TEXTS(ordinal, name, engine, row, target, kind, tag, indexError) \
    {#name, #engine, row, target, #kind, tag},
#define ZDS4_FUNCTION(ordinal, name, engine, row, target, kind) \
    ZDS4_FUNCTION_TEXTS(ordinal, name, engine, row, target, kind, #name, "")
constexpr FunctionInfo kFunctions[] = {
#include "protocol/functions.inc"
};

const FunctionInfo* FindFunction(const QString& name) {
    for (const FunctionInfo& f : kFunctions) {
        if (name == QLatin1String(f.name)) {
            return &f;
        }
    }
    return nullptr;
}

// Standard error into a file for the life of the capture.
class StderrCapture {
public:
    StderrCapture() : m_file(std::tmpfile()), m_saved(dup(2)) {
        std::fflush(stderr);
        dup2(fileno(m_file), 2);
    }
    ~StderrCapture() {
        Stop();
        std::fclose(m_file);
    }
    QStringList Lines() {
        Stop();
        std::rewind(m_file);
        QByteArray text;
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;) {
            text.append(chunk, static_cast<qsizetype>(n));
        }
        return QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    void Stop() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
        }
    }
    FILE* m_file;
    int m_saved;
};

// One traced line of the library: the tag it names and, for a request, its frame.
struct Traced {
    QString tag;
    std::optional<QString> frame;
};

std::vector<Traced> LibraryTraces(const QStringList& lines) {
    static const QRegularExpression line(QStringLiteral("^(?:\\*\\*\\* )?(\\w+)\\(\\)"));
    static const QRegularExpression send(QStringLiteral("<Send Command : (.*)>"));
    std::vector<Traced> traced;
    for (const QString& text : lines) {
        const auto m = line.match(text);
        if (!m.hasMatch()) {
            continue;  // not the library's
        }
        Traced t{m.captured(1), std::nullopt};
        if (const auto s = send.match(text); s.hasMatch()) {
            t.frame = s.captured(1);
        }
        traced.push_back(t);
    }
    return traced;
}

// "MNEMONIC+TARGET" of a request frame.
QString Addressed(const QString& frame) { return frame.mid(4, 4); }

// What a press must send: the rows read where they can and write their lowest value otherwise.
struct Expected {
    QString io;
    QString value;
    QStringList frames;  // mnemonic and target of each request, in order
    QStringList tags;    // the tags its trace lines may name
};

Expected Expect(const FunctionInfo& f) {
    const QString engine = QString::fromLatin1(f.engine);
    const QString target(QLatin1Char(f.target));
    if (engine == QLatin1String("Dual")) {
        return {{}, {}, {}, {QString::fromLatin1(f.tag)}};
    }
    if (QLatin1String(f.kind) == QLatin1String("MemCopy")) {
        return {{}, QStringLiteral("0"), {"WSF0", "WDF0", "WCF0"},
                {"SysMemCopyFrom", "SysMemCopyTo", "SysMemCopy", "ZDS4_ExecMemCopy"}};
    }
    const char* read = nullptr;
    const char* write = nullptr;
    QString minimum;
    if (engine == QLatin1String("Real")) {
        read = kRealSettings[f.row].read;
        write = kRealSettings[f.row].write;
        minimum = QString::number(kRealSettings[f.row].minimum);
    } else {
        const IntegerSetting& s = engine == QLatin1String("Long") ? kLongSettings[f.row] : kIntegerSettings[f.row];
        read = s.read;
        write = s.write;
        minimum = QString::number(s.minimum);
    }
    if (read) {
        return {QStringLiteral("0"), QStringLiteral("0"), {QString::fromLatin1(read) + target},
                {QString::fromLatin1(f.tag)}};
    }
    return {QStringLiteral("1"), minimum, {QString::fromLatin1(write) + target}, {QString::fromLatin1(f.tag)}};
}

// The fields of a button's row by their labels, inputs and outputs.
struct RowFields {
    QList<QPair<QString, QLineEdit*>> inputs;
    QList<QLineEdit*> outputs;
};

RowFields FieldsOfRow(const QAbstractButton* button) {
    RowFields fields;
    QWidget* box = button->parentWidget();
    while (box->parentWidget() && qobject_cast<QGroupBox*>(box->parentWidget())) {
        box = box->parentWidget();
    }
    for (QLabel* label : box->findChildren<QLabel*>()) {
        auto* field = qobject_cast<QLineEdit*>(label->buddy());
        if (!field) {
            continue;
        }
        if (field->isReadOnly()) {
            fields.outputs << field;
        } else {
            fields.inputs << qMakePair(label->text(), field);
        }
    }
    return fields;
}

const QStringList kConnectionFunctions = {"ZDS4_OpenByIndex", "ZDS4_GetCount", "ZDS4_Init",
                                          "ZDS4_Close",       "ZDS4_GetSerialNumber", "ZDS4_Open"};

}  // namespace

class PagesWalkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMainView> m_view;
    QString m_handle;

    // Presses a button with its row filled; returns the library's trace of the press.
    std::vector<Traced> PressRow(int tab, QAbstractButton* button, const Expected& expected, bool writesOutputs = true) {
        const RowFields fields = FieldsOfRow(button);
        for (const auto& [label, field] : fields.inputs) {
            if (label == QLatin1String("Handle")) {
                field->setText(m_handle);
            } else if (label == QLatin1String("I/O")) {
                field->setText(expected.io);
            } else if (label == QLatin1String("Setting value") || label == QLatin1String("Command")) {
                field->setText(expected.value);
            } else if (label == QLatin1String("Serial No.")) {
                field->setText(QStringLiteral("SIM00001"));
            } else {
                field->setText(QStringLiteral("0"));  // Head, OUT, BCC, device and memory numbers
            }
        }
        if (writesOutputs) {
            for (QLineEdit* output : fields.outputs) {
                output->clear();
            }
        }
        m_view->Tabs()->Select(tab);
        StderrCapture capture;
        QTest::mouseClick(button, Qt::LeftButton);
        const std::vector<Traced> traced = LibraryTraces(capture.Lines());
        // Every output of the row shows something after its press.
        for (QLineEdit* output : fields.outputs) {
            if (writesOutputs && output->text().isEmpty()) {
                qWarning("tab %d button %s left output %s empty", tab, qPrintable(button->objectName()),
                         qPrintable(output->objectName()));
                return {};
            }
        }
        return traced;
    }

private Q_SLOTS:
    void initTestCase() {
        m_view = std::make_unique<CMainView>();
        m_view->show();
        Type(*m_view, 0, 1046, QStringLiteral("0"));
        Press(*m_view, 0, 1005);
        QCOMPARE(Shown(*m_view, 0, 1048), QStringLiteral("0"));
        m_handle = Shown(*m_view, 0, 1052);
    }

    void everyButtonCallsItsOwnFunctionOnce() {
        // Tab 0 last: it closes the device.
        QList<int> tabs;
        for (int tab = 1; tab <= 16; ++tab) {
            tabs << tab;
        }
        tabs << 0;
        int functionsCalled = 0;
        for (int tab : tabs) {
            const auto buttons = m_view->Page(tab)->findChildren<QAbstractButton*>();
            QVERIFY(!buttons.isEmpty());
            for (QAbstractButton* button : buttons) {
                const QString where = QStringLiteral("tab %1 button %2").arg(tab).arg(button->objectName());
                const QString name = button->text().section(QLatin1Char('\n'), -1).trimmed();
                if (name == QLatin1String("Copies the handle to all API parameters.")) {
                    const std::vector<Traced> traced = PressRow(tab, button, {}, false);
                    QVERIFY2(traced.empty(), qPrintable(where + QStringLiteral(" calls the library")));
                    continue;
                }
                if (kConnectionFunctions.contains(name)) {
                    {
                        StderrCapture quiet;
                        ZDS4_Close(nullptr);  // a last error that only a call of the row's own can clear
                    }
                    const std::vector<Traced> traced = PressRow(tab, button, {});
                    if (name == QLatin1String("ZDS4_Init")) {
                        QVERIFY2(traced.empty(), qPrintable(where));
                        QCOMPARE(ZDS4_GetLastError(nullptr), 0u);
                    } else {
                        QVERIFY2(traced.size() == 1 && traced.front().tag == name, qPrintable(where));
                    }
                    ++functionsCalled;
                    continue;
                }
                const FunctionInfo* function = FindFunction(name);
                QVERIFY2(function, qPrintable(where + QStringLiteral(" names no library function: ") + name));
                const Expected expected = Expect(*function);
                const std::vector<Traced> traced = PressRow(tab, button, expected);
                QVERIFY2(!traced.empty(), qPrintable(where + QStringLiteral(" traced nothing")));
                QStringList frames;
                int completions = 0;
                for (const Traced& t : traced) {
                    QVERIFY2(expected.tags.contains(t.tag), qPrintable(where + QStringLiteral(" ran ") + t.tag));
                    if (t.frame) {
                        frames << Addressed(*t.frame);
                    }
                    completions += t.frame ? 0 : 1;
                }
                if (QLatin1String(function->engine) == QLatin1String("Dual")) {
                    QVERIFY2(completions == 1, qPrintable(where));
                } else {
                    QVERIFY2(frames == expected.frames,
                             qPrintable(where + QStringLiteral(" sent ") + frames.join(QLatin1Char(' '))));
                }
                ++functionsCalled;
            }
        }
        // The rows of tabs 0 to 16, none left out.
        QCOMPARE(functionsCalled, 94);
    }

    // The BCC flag is the field's low byte, and the memory numbers of a copy too.
    void bccAndCopyBytesAsSent() {
        StderrCapture setUp;  // the reopen traces; nothing to check there
        Type(*m_view, 0, 1013, Shown(*m_view, 0, 1021));  // the walk ended with the device open by serial number
        Press(*m_view, 0, 1011);
        QCOMPARE(Shown(*m_view, 0, 1065), QStringLiteral("0"));
        Type(*m_view, 0, 1046, QStringLiteral("0"));
        Press(*m_view, 0, 1005);
        m_handle = Shown(*m_view, 0, 1052);
        Press(*m_view, 0, 1751);
        setUp.Lines();

        struct Case {
            const char* bcc;
            bool on;
        };
        for (const Case c : {Case{"257", true}, Case{"256", false}, Case{"1", true}, Case{"", false}}) {
            Type(*m_view, 14, 1533, QStringLiteral("0"));
            Type(*m_view, 14, 1557, QString::fromLatin1(c.bcc));
            StderrCapture capture;
            Press(*m_view, 14, 1501);
            const std::vector<Traced> traced = LibraryTraces(capture.Lines());
            QCOMPARE(Shown(*m_view, 14, 1535), QStringLiteral("0"));
            QVERIFY(!traced.empty() && traced.front().frame);
            // The request ends in its BCC, or in "**" without one.
            QCOMPARE(!traced.front().frame->endsWith(QStringLiteral("**\r")), c.on);
        }

        // Each byte of the copy request is its field's low 8 bits.
        Type(*m_view, 13, 1632, QStringLiteral("259"));
        Type(*m_view, 13, 1634, QStringLiteral("258"));
        Type(*m_view, 13, 1630, QStringLiteral("256"));
        Type(*m_view, 13, 1650, QStringLiteral("0"));
        {
            StderrCapture capture;
            Press(*m_view, 13, 1610);
            QStringList frames;
            for (const Traced& t : LibraryTraces(capture.Lines())) {
                if (t.frame) {
                    frames << t.frame->left(13);
                }
            }
            QCOMPARE(frames, (QStringList{"%EE#WSF000003", "%EE#WDF000002", "%EE#WCF000000"}));
            QCOMPARE(Shown(*m_view, 13, 1636), QStringLiteral("0"));
        }
        // Source 300 reaches the library as 44, which it refuses before sending.
        Type(*m_view, 13, 1632, QStringLiteral("300"));
        StderrCapture capture;
        Press(*m_view, 13, 1610);
        const QStringList lines = capture.Lines();
        QVERIFY2(lines.filter(QStringLiteral("Set Data=44 ")).size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(LibraryTraces(lines).front().tag == QStringLiteral("SysMemCopyFrom"));
        QCOMPARE(Shown(*m_view, 13, 1636), QStringLiteral("5"));
    }
};

int main(int argc, char** argv) {
    UseSimulatedController();
    setenv("ZDS4_TRACE", "stderr", 1);
    QApplication app(argc, argv);
    PagesWalkTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pages_walk_test.moc"
