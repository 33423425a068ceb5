#pragma once
// Where the window's thread spends a step: every key, queued call, window
// update and widget paint delivered between Begin and End, timed from Begin
// (nested events inside the one that delivered them).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class StepTrace : public QObject {
public:
    struct Span {
        std::string What;
        double Start, End;
        int Depth;
    };

    StepTrace() { QCoreApplication::instance()->installEventFilter(this); }
    ~StepTrace() override { QCoreApplication::instance()->removeEventFilter(this); }

    void Begin()
    {
        spans_.clear();
        clock_.start();
        on_ = true;
    }
    void End() { on_ = false; }
    const std::vector<Span>& Spans() const { return spans_; }

    // Total time of the outermost spans whose name starts with `prefix`, or
    // of those nested (depth > 0) when `nested`.
    double Total(const std::string& prefix, bool nested = false) const
    {
        double sum = 0;
        for (const Span& s : spans_)
            if (s.What.rfind(prefix, 0) == 0 && (nested ? s.Depth > 0 : s.Depth == 0)) sum += s.End - s.Start;
        return sum;
    }
    void Print() const
    {
        for (const Span& s : spans_)
            std::printf("      %*s%-40s %7.2f .. %7.2f  (%.2f ms)\n", 2 * s.Depth, "", s.What.c_str(), s.Start, s.End,
                        s.End - s.Start);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!on_ || inside_.count(event)) return false;
        const std::string what = Name(watched, event);
        if (what.empty()) return false;
        inside_.insert({event, true});
        const size_t at = spans_.size();
        spans_.push_back({what, Now(), 0, depth_++});
        // Through the whole chain again (the other filters too); this one lets it pass.
        QCoreApplication::instance()->notify(watched, event);
        spans_[at].End = Now();
        --depth_;
        inside_.erase(event);
        return true;
    }

private:
    double Now() const { return clock_.nsecsElapsed() / 1e6; }
    static std::string Name(QObject* watched, QEvent* event)
    {
        const std::string name = watched->objectName().toStdString();
        switch (event->type()) {
        case QEvent::KeyPress: return qobject_cast<QWidget*>(watched) && !watched->parent() ? "key" : "";
        case QEvent::MetaCall: return std::string("queued call to ") + watched->metaObject()->className();
        case QEvent::UpdateRequest: return "window update (paints, flush)";
        case QEvent::Paint: return "paint " + (name.empty() ? std::string(watched->metaObject()->className()) : name);
        default: return "";
        }
    }

    QElapsedTimer clock_;
    std::vector<Span> spans_;
    std::map<QEvent*, bool> inside_;
    int depth_ = 0;
    bool on_ = false;
};
