#pragma once

#include "framework/router/route.h"
#include "framework/router/route_tree.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qd::framework {

class NavigatorView;
class Completion;

// The argument of the bus events "routerGo" and "routerPush" when the navigation carries an extra
// object; a plain text argument is the location alone.
struct RouteRequest {
    QString location;
    QVariant extra;

    // The request a bus argument carries: a RouteRequest, or a text as the location alone; none for
    // anything else.
    static std::optional<RouteRequest> fromBusArgument(const QVariant& argument);
};

// Navigation by location over a tree of routes. Pages are widgets built by the routes' builders;
// the router keeps two levels of navigators: the root navigator, whose view fills the window, and
// the nested navigator of the shell route, whose view sits inside the shell's frame.
//
// go() replaces the whole page stack with the pages on the way to the location (only the top page
// is built; the ones below are built when a pop reveals them); push() puts the location's page on
// top of the stack of its navigator and completes with the value the page is popped with. A
// location that matches no route, or whose builder fails, shows the error page.
//
// Before a page is built its route's navigation-bar flag goes to the sink, inside a FrameScope, so
// stores that defer changes during a frame apply it once the page is built; a pop re-applies the
// flag of the page it reveals. A guard may send a navigation elsewhere (at most kRedirectLimit
// times in a row). UI thread only.
class Router : public QObject {
    Q_OBJECT

public:
    static constexpr int kRedirectLimit = 5;
    static constexpr int kSlideDurationMs = 150;

    // Gets the state the navigation would show; returns another location to go to instead, or
    // nullopt to let it through.
    using Guard = std::function<std::optional<QString>(const RouteState& target)>;
    using ErrorPageBuilder = std::function<QWidget*(const QString& location, const QString& message)>;

    explicit Router(std::vector<Route> routes, QObject* parent = nullptr);
    ~Router() override;

    void setNavBarSink(std::function<void(bool)> sink) { navBarSink_ = std::move(sink); }
    void setGuard(Guard guard) { guard_ = std::move(guard); }
    // Replaces the built-in RouterErrorPage.
    void setErrorPageBuilder(ErrorPageBuilder builder) { errorPageBuilder_ = std::move(builder); }
    // Subscribes to "routerGo" and "routerPush" (argument: the location, or a RouteRequest);
    // unsubscribed when the router is destroyed. For a router that is the only one to follow the
    // bus: the application's router leaves these events to its shell's switchboard.
    void listenToBusEvents();

    // The root navigator's view. Put it into the window; while it has no parent the router
    // deletes it with itself.
    QWidget* view() const;

    void go(const QString& location, const QVariant& extra = QVariant());
    // Navigates at once (the task starts eagerly); completes with the popped page's result, or
    // null when the page was removed by a go() or with the router.
    QCoro::Task<QVariant> push(QString location, QVariant extra = QVariant());
    bool canPop() const;
    // Removes the top page of the top-most navigator; nothing when there is nothing to pop.
    void pop(const QVariant& result = QVariant());

    // The location of the top page, empty before the first navigation.
    QString location() const;
    // The top page's widget, null before the first navigation.
    QWidget* currentPage() const;
    // The top page's state; nullopt for the error page and before the first navigation.
    std::optional<RouteState> currentState() const;
    // The location of the named route with `parameters` filled in and `query` appended;
    // RouteError for an unknown name.
    QString namedLocation(const QString& name, const QHash<QString, QString>& parameters = {},
                          const QHash<QString, QString>& query = {}) const;

signals:
    void locationChanged(const QString& location);

private:
    struct PageEntry;
    struct RootEntry;
    struct Target;

    Target resolve(const QString& location, const QVariant& extra) const;
    RouteState stateFor(const Target& target, const RouteTree::Step& step) const;
    std::unique_ptr<PageEntry> makePage(const Target& target, const RouteTree::Step& step) const;
    static std::unique_ptr<PageEntry> makeErrorPage(const Target& target);
    std::unique_ptr<RootEntry> takeShell(const RouteTree::Node* shell);

    void navigate(const QString& location, const QVariant& extra, std::shared_ptr<Completion> slot,
                  bool push);
    void goNow(const QString& location, const QVariant& extra);
    void pushNow(const QString& location, const QVariant& extra, std::shared_ptr<Completion> slot);
    void ensureBuilt(PageEntry& entry);
    void ensureFrame(RootEntry& entry);
    QWidget* topWidgetOf(RootEntry& entry);
    void showTop(PageTransition transition);
    void discard(std::vector<std::unique_ptr<RootEntry>> entries);
    void discardPage(std::unique_ptr<PageEntry> page, NavigatorView* view);
    const PageEntry* topPage() const;

    void onGoEvent(const QVariant& argument);
    void onPushEvent(const QVariant& argument);

    std::vector<Route> routes_;
    RouteTree tree_;
    std::function<void(bool)> navBarSink_;
    Guard guard_;
    ErrorPageBuilder errorPageBuilder_;
    QPointer<NavigatorView> rootView_;
    std::vector<std::unique_ptr<RootEntry>> root_;
    bool busy_ = false;
    bool listening_ = false;
};

}  // namespace qd::framework

Q_DECLARE_METATYPE(qd::framework::RouteRequest)
