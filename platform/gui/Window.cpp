#include "platform/gui/Window.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/FileDialog.h"

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include <map>
#include <mutex>

namespace platform::gui {

const QEvent::Type MessageEvent::Type = static_cast<QEvent::Type>(QEvent::registerEventType());

namespace {

std::mutex g_lock;
std::map<QWidget*, MessageReceiver*> g_windows;

MessageReceiver* ReceiverOf(QObject* o) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_windows.find(static_cast<QWidget*>(o));
    return it == g_windows.end() ? nullptr : it->second;
}

// Delivers messages posted to registered windows.
class MessageFilter : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() != MessageEvent::Type)
            return false;
        auto* m = static_cast<MessageEvent*>(e);
        if (MessageReceiver* r = ReceiverOf(target))
            r->OnMessage(m->msg, m->wParam, m->lParam);
        return true;
    }
};

LRESULT Deliver(platform::Delivery how, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::unique_lock<std::mutex> lock(g_lock);
    auto it = g_windows.find(static_cast<QWidget*>(wnd));
    if (it == g_windows.end())
        return 0; // no such window
    QWidget* w = it->first;
    if (how == platform::Delivery::Post) {
        // Posted under the lock: the window cannot unregister (and go) in between; Qt drops events
        // still queued for an object when it is destroyed.
        QCoreApplication::postEvent(w, new MessageEvent(msg, wParam, lParam));
        return 1;
    }
    MessageReceiver* r = it->second;
    lock.unlock();
    if (QThread::currentThread() == w->thread())
        return r->OnMessage(msg, wParam, lParam);
    LRESULT result = 0;
    QPointer<QWidget> guard(w);
    QMetaObject::invokeMethod(
        w,
        [&] {
            if (MessageReceiver* again = guard ? ReceiverOf(guard.data()) : nullptr)
                result = again->OnMessage(msg, wParam, lParam);
        },
        Qt::BlockingQueuedConnection);
    return result;
}

// Room a box needs besides its text: the window's frame and title, the margins, the buttons, and
// the details with their button once the user opens them.
constexpr int kBoxRoom = 320;

// How wide a box lays out its text at most: a long text wraps at half the screen's width or 500
// pixels, whichever is less, less the icon and the margins.
int BoxTextWidth(const QRect& screen) {
    return std::max(std::min(screen.width() / 2, 500) - 150, 150);
}

// What a box shows of `text` to be no more than `height` pixels high when laid out `width` wide:
// the whole text when it fits, else the lines that fit (the first characters when not even the
// first line does) and a last line "…".
QString FittedBoxText(const QString& text, const QFontMetrics& metrics, int width, int height) {
    auto fits = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, t).height() <= height;
    };
    if (fits(text))
        return text;
    const QString more = QStringLiteral("\n\u2026");
    int lo = 0, hi = static_cast<int>(text.size()) - 1; // text.left(lo) fits with `more` after it
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(text.left(mid) + more))
            lo = mid;
        else
            hi = mid - 1;
    }
    const int lineEnd = static_cast<int>(text.left(lo).lastIndexOf(u'\n'));
    return text.left(lineEnd > 0 ? lineEnd : lo) + more;
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type, LANGID) {
    QMessageBox box(WindowOf(owner));
    const QString whole = QString::fromStdString(text);
    box.setText(whole);
    // A box never outgrows the screen: a text too long for it shows what fits, and the whole text
    // is under the box's details, which scroll.
    const QScreen* screen =
        box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QRect room = screen->availableGeometry();
        const QString shown = FittedBoxText(whole, QFontMetrics(label ? label->font() : box.font()),
                                            BoxTextWidth(room), std::max(room.height() - kBoxRoom, 100));
        if (shown != whole) {
            box.setText(shown);
            box.setDetailedText(whole);
        }
    }
    box.setWindowTitle(QString::fromStdString(caption));
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (type & 0x0F) {
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

} // namespace

void RegisterWindow(QWidget* widget, MessageReceiver* receiver) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_windows[widget] = receiver;
}

void DeliverPostedMessages(HWND wnd) {
    QWidget* w = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_windows.find(static_cast<QWidget*>(wnd));
        if (it == g_windows.end())
            return;
        w = it->first;
    }
    QCoreApplication::sendPostedEvents(w, MessageEvent::Type);
}

void UnregisterWindow(QWidget* widget) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_windows.erase(widget);
}

QWidget* WindowOf(HWND wnd) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_windows.find(static_cast<QWidget*>(wnd));
    return it == g_windows.end() ? nullptr : it->first;
}

void Install() {
    static MessageFilter* filter = nullptr;
    if (!filter) {
        filter = new MessageFilter;
        qApp->installEventFilter(filter);
    }
    platform::SetMessageSink(&Deliver);
    platform::WindowQueries queries;
    queries.isVisible = [](HWND wnd) {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_windows.find(static_cast<QWidget*>(wnd));
        return it != g_windows.end() && it->second->IsShown();
    };
    queries.parent = [](HWND wnd) -> HWND {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_windows.find(static_cast<QWidget*>(wnd));
        return it == g_windows.end() ? nullptr : it->second->OwnerWindow();
    };
    platform::SetWindowQueries(queries);
    platform::SetMessageBoxHandler(&ShowMessageBox);
    // Boxes and file dialogs count as modal loops of the dialogs that own them.
    platform::SetModalLoopObserver([](HWND owner) -> std::shared_ptr<void> {
        if (!owner || QThread::currentThread() != qApp->thread())
            return nullptr;
        // A control (a list warning about an entry) may own a box too: any live widget counts.
        QWidget* widget = WindowOf(owner);
        if (!widget && QApplication::allWidgets().contains(static_cast<QWidget*>(owner)))
            widget = static_cast<QWidget*>(owner);
        return widget ? std::make_shared<ModalLoopScope>(widget) : nullptr;
    });
    platform::SetFileDialogHandler(
        [](const platform::FileDialogRequest& r) { return ShowQtFileDialog(WindowOf(r.owner), r); });
    platform::SetColourDialogHandler([](HWND owner, std::uint32_t& colour) {
        QColor initial(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        QColor chosen = QColorDialog::getColor(initial, WindowOf(owner));
        if (!chosen.isValid())
            return false;
        colour = static_cast<std::uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
        return true;
    });
    platform::SetStartProgramHandler(
        [](const std::string& path) { return QProcess::startDetached(QString::fromStdString(path), {}); });
    platform::SetOpenDocumentHandler([](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    });
}

} // namespace platform::gui
