#include "framework/router/router.h"

#include "framework/core/application.h"
#include "framework/core/completion.h"
#include "framework/core/logging.h"
#include "framework/router/navigator_view.h"
#include "framework/router/page_host.h"
#include "framework/router/route_error.h"
#include "framework/router/router_error_page.h"
#include "framework/stores/frame_scope.h"

#include <QTimer>
#include <QUrlQuery>
#include <QWidget>

#include <utility>

namespace qd::framework {

namespace {

const QString kGoEvent = QStringLiteral("routerGo");
const QString kPushEvent = QStringLiteral("routerPush");

// Splits "/a/b?x=1#f" into its path and its decoded query (the last value of a repeated key).
std::pair<QString, QHash<QString, QString>> splitLocation(const QString& location) {
    QString rest = location;
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        rest.truncate(hash);
    }
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    QHash<QString, QString> query;
    if (mark < 0) {
        return {rest, query};
    }
    const QUrlQuery items(rest.mid(mark + 1));
    for (const auto& [key, value] : items.queryItems(QUrl::FullyDecoded)) {
        query.insert(key, value);
    }
    return {rest.left(mark), query};
}

}  // namespace

struct Router::PageEntry {
    // Null for the error page.
    const RouteTree::Node* node = nullptr;
    RouteState state;
    QString error;
    QPointer<QWidget> widget;
    std::shared_ptr<Completion> result;

    PageTransition transition() const { return node ? node->route->transition : PageTransition::Standard; }
};

struct Router::RootEntry {
    // A page of the root navigator; null for a shell.
    std::unique_ptr<PageEntry> page;
    // The shell route, its frame, its nested navigator and that navigator's pages.
    const RouteTree::Node* shell = nullptr;
    RouteState shellState;
    QPointer<QWidget> frame;
    QPointer<NavigatorView> nested;
    std::vector<std::unique_ptr<PageEntry>> pages;

    bool isShell() const { return shell != nullptr; }
    PageEntry* top() const { return isShell() ? (pages.empty() ? nullptr : pages.back().get()) : page.get(); }
};

struct Router::Target {
    QString location;
    QVariant extra;
    QHash<QString, QString> query;
    std::optional<RouteTree::Match> match;
    QString error;
};

Router::Router(std::vector<Route> routes, QObject* parent)
    : QObject(parent), routes_(std::move(routes)), tree_(routes_) {
    rootView_ = new NavigatorView(kSlideDurationMs);
    rootView_->setObjectName(QStringLiteral("rootNavigator"));
}

Router::~Router() {
    if (listening_) {
        Application::off(kGoEvent, EventListener(this, &Router::onGoEvent));
        Application::off(kPushEvent, EventListener(this, &Router::onPushEvent));
    }
    for (const auto& entry : root_) {
        if (entry->page && entry->page->result) {
            entry->page->result->complete(QVariant());
        }
        for (const auto& page : entry->pages) {
            if (page->result) {
                page->result->complete(QVariant());
            }
        }
    }
    if (rootView_ && rootView_->parent() == nullptr) {
        delete rootView_.data();
    }
}

void Router::listenToBusEvents() {
    if (listening_) {
        return;
    }
    listening_ = true;
    Application::on(kGoEvent, EventListener(this, &Router::onGoEvent));
    Application::on(kPushEvent, EventListener(this, &Router::onPushEvent));
}

QWidget* Router::view() const {
    return rootView_;
}

void Router::onGoEvent(const QVariant& argument) {
    if (const auto request = RouteRequest::fromBusArgument(argument)) {
        go(request->location, request->extra);
    } else {
        qCWarning(lcFramework) << "routerGo without a location:" << argument.typeName();
    }
}

void Router::onPushEvent(const QVariant& argument) {
    if (const auto request = RouteRequest::fromBusArgument(argument)) {
        navigate(request->location, request->extra, std::make_shared<Completion>(), true);
    } else {
        qCWarning(lcFramework) << "routerPush without a location:" << argument.typeName();
    }
}

Router::Target Router::resolve(const QString& location, const QVariant& extra) const {
    QString current = location;
    for (int redirects = 0;; ++redirects) {
        Target target;
        target.location = current;
        target.extra = extra;
        const auto [path, query] = splitLocation(current);
        target.query = query;
        if (!path.startsWith(QLatin1Char('/'))) {
            target.error = QStringLiteral("A location must start with \"/\": %1").arg(current);
            return target;
        }
        target.match = tree_.match(RoutePattern::splitPath(path));
        if (!target.match) {
            target.error = QStringLiteral("No route for location: %1").arg(current);
            return target;
        }
        if (!guard_) {
            return target;
        }
        const std::optional<QString> redirect = guard_(stateFor(target, target.match->steps.back()));
        if (!redirect || *redirect == current) {
            return target;
        }
        if (redirects == kRedirectLimit) {
            target.match.reset();
            target.error = QStringLiteral("Too many redirects, the last to %1").arg(*redirect);
            return target;
        }
        current = *redirect;
    }
}

RouteState Router::stateFor(const Target& target, const RouteTree::Step& step) const {
    RouteState state;
    state.location = target.location;
    state.matchedLocation = step.matchedLocation;
    state.fullPath = step.node->fullPath;
    state.name = step.node->route->name;
    state.pathParameters = target.match->pathParameters;
    state.queryParameters = target.query;
    state.extra = target.extra;
    return state;
}

std::unique_ptr<Router::PageEntry> Router::makePage(const Target& target, const RouteTree::Step& step) const {
    auto entry = std::make_unique<PageEntry>();
    entry->node = step.node;
    entry->state = stateFor(target, step);
    return entry;
}

std::unique_ptr<Router::PageEntry> Router::makeErrorPage(const Target& target) {
    auto entry = std::make_unique<PageEntry>();
    entry->state.location = target.location;
    entry->state.extra = target.extra;
    entry->state.queryParameters = target.query;
    entry->error = target.error;
    return entry;
}

std::unique_ptr<Router::RootEntry> Router::takeShell(const RouteTree::Node* shell) {
    for (auto& entry : root_) {
        if (entry && entry->shell == shell) {
            return std::move(entry);
        }
    }
    auto entry = std::make_unique<RootEntry>();
    entry->shell = shell;
    return entry;
}

void Router::go(const QString& location, const QVariant& extra) {
    navigate(location, extra, nullptr, false);
}

QCoro::Task<QVariant> Router::push(QString location, QVariant extra) {
    auto slot = std::make_shared<Completion>();
    navigate(location, extra, slot, true);
    // `this` is not touched after the suspension: the router may be gone by then.
    co_await Completion::Awaiter(slot);
    co_return slot->value();
}

void Router::navigate(const QString& location, const QVariant& extra, std::shared_ptr<Completion> slot,
                      bool push) {
    if (busy_) {
        // A builder (or a widget it creates) navigated while a page was being built: finish this
        // navigation first.
        QPointer<Router> self(this);
        QTimer::singleShot(0, this, [self, location, extra, slot, push] {
            if (self) {
                self->navigate(location, extra, slot, push);
            }
        });
        return;
    }
    busy_ = true;
    try {
        if (push) {
            pushNow(location, extra, std::move(slot));
        } else {
            goNow(location, extra);
        }
    } catch (...) {
        busy_ = false;
        throw;
    }
    busy_ = false;
    emit locationChanged(this->location());
}

void Router::goNow(const QString& location, const QVariant& extra) {
    const Target target = resolve(location, extra);
    std::vector<std::unique_ptr<RootEntry>> next;
    std::vector<std::unique_ptr<PageEntry>> staleShellPages;
    NavigatorView* staleShellView = nullptr;
    if (!target.match) {
        auto entry = std::make_unique<RootEntry>();
        entry->page = makeErrorPage(target);
        next.push_back(std::move(entry));
    } else {
        RootEntry* shell = nullptr;
        for (const RouteTree::Step& step : target.match->steps) {
            if (step.node->route->isShell()) {
                auto entry = takeShell(step.node);
                // The frame stays; the pages it showed go.
                staleShellView = entry->nested;
                for (auto& page : entry->pages) {
                    staleShellPages.push_back(std::move(page));
                }
                entry->pages.clear();
                entry->shellState = stateFor(target, step);
                shell = entry.get();
                next.push_back(std::move(entry));
                continue;
            }
            auto page = makePage(target, step);
            if (&step != &target.match->steps.back()) {
                // A page below the target is shown only after a pop, at its own location.
                page->state.location = step.matchedLocation;
            }
            if (shell != nullptr) {
                shell->pages.push_back(std::move(page));
            } else {
                auto entry = std::make_unique<RootEntry>();
                entry->page = std::move(page);
                next.push_back(std::move(entry));
            }
        }
    }
    std::vector<std::unique_ptr<RootEntry>> old = std::exchange(root_, std::move(next));
    const PageEntry* top = topPage();
    showTop(top != nullptr ? top->transition() : PageTransition::Standard);
    for (auto& page : staleShellPages) {
        discardPage(std::move(page), staleShellView);
    }
    discard(std::move(old));
}

void Router::pushNow(const QString& location, const QVariant& extra, std::shared_ptr<Completion> slot) {
    const Target target = resolve(location, extra);
    std::unique_ptr<PageEntry> page =
        target.match ? makePage(target, target.match->steps.back()) : makeErrorPage(target);
    page->result = std::move(slot);
    const PageTransition transition = page->transition();

    const RouteTree::Node* shell = nullptr;
    if (target.match) {
        for (const RouteTree::Step& step : target.match->steps) {
            if (step.node->route->isShell()) {
                shell = step.node;
            }
        }
    }
    if (shell != nullptr && !root_.empty() && root_.back()->shell == shell) {
        root_.back()->pages.push_back(std::move(page));
    } else if (shell != nullptr) {
        auto entry = std::make_unique<RootEntry>();
        entry->shell = shell;
        entry->shellState = stateFor(target, target.match->steps.front());
        entry->pages.push_back(std::move(page));
        root_.push_back(std::move(entry));
    } else {
        auto entry = std::make_unique<RootEntry>();
        entry->page = std::move(page);
        root_.push_back(std::move(entry));
    }
    showTop(transition);
}

bool Router::canPop() const {
    if (root_.size() > 1) {
        return true;
    }
    return !root_.empty() && root_.back()->isShell() && root_.back()->pages.size() > 1;
}

void Router::pop(const QVariant& result) {
    if (busy_ || !canPop()) {
        return;
    }
    busy_ = true;
    RootEntry& top = *root_.back();
    const bool insideShell = top.isShell() && top.pages.size() > 1;
    // A page below may be one the guard keeps out now (it was pushed over before the guard closed).
    const PageEntry* below =
        insideShell ? top.pages[top.pages.size() - 2].get() : root_[root_.size() - 2]->top();
    if (guard_ && below != nullptr && below->node != nullptr) {
        const std::optional<QString> redirect = guard_(below->state);
        if (redirect && *redirect != below->state.location) {
            if (top.top() != nullptr && top.top()->result) {
                top.top()->result->complete(result);
            }
            goNow(*redirect, QVariant());
            busy_ = false;
            emit locationChanged(location());
            return;
        }
    }
    if (insideShell) {
        std::unique_ptr<PageEntry> leaving = std::move(top.pages.back());
        top.pages.pop_back();
        {
            FrameScope frame;
            const PageHostScope host(top.nested);
            ensureBuilt(*top.pages.back());
        }
        if (top.nested) {
            top.nested->closePage(leaving->widget, top.pages.back()->widget, leaving->transition());
        }
        if (leaving->result) {
            leaving->result->complete(result);
        }
    } else {
        std::unique_ptr<RootEntry> leaving = std::move(root_.back());
        root_.pop_back();
        QWidget* revealed = nullptr;
        {
            FrameScope frame;
            revealed = topWidgetOf(*root_.back());
        }
        const PageEntry* leavingTop = leaving->top();
        const PageTransition transition = leavingTop ? leavingTop->transition() : PageTransition::Standard;
        QWidget* leavingWidget = leaving->isShell() ? leaving->frame.data() : leaving->page->widget.data();
        if (rootView_) {
            rootView_->closePage(leavingWidget, revealed, transition);
        }
        PageEntry* popped = leaving->top();
        if (popped != nullptr && popped->result) {
            popped->result->complete(result);
        }
        // The widgets went with closePage; complete whatever else waited on the entry.
        if (leaving->isShell()) {
            for (auto& page : leaving->pages) {
                if (page->result) {
                    page->result->complete(QVariant());
                }
            }
        }
    }
    busy_ = false;
    emit locationChanged(location());
}

void Router::ensureBuilt(PageEntry& entry) {
    const std::optional<bool> navBar = entry.node ? entry.node->route->navBar : std::nullopt;
    if (navBar && navBarSink_) {
        navBarSink_(*navBar);
    }
    if (entry.widget) {
        return;
    }
    if (entry.node != nullptr && entry.error.isEmpty()) {
        try {
            QWidget* page = entry.node->route->builder(entry.state);
            if (page == nullptr) {
                throw RouteError(QStringLiteral("The route %1 built no page").arg(entry.node->fullPath));
            }
            page->setProperty("routeLocation", entry.state.location);
            entry.widget = page;
            return;
        } catch (const Error& e) {
            qCWarning(lcFramework) << "cannot show" << entry.state.fullPath << ":" << e.message();
            entry.error = e.message();
        }
    }
    if (errorPageBuilder_) {
        entry.widget = errorPageBuilder_(entry.state.location, entry.error);
    } else {
        auto* page = new RouterErrorPage(entry.state.location, entry.error);
        connect(page, &RouterErrorPage::homeRequested, this, [this] { go(QStringLiteral("/")); });
        entry.widget = page;
    }
}

void Router::ensureFrame(RootEntry& entry) {
    if (entry.frame) {
        return;
    }
    auto* nested = new NavigatorView(kSlideDurationMs);
    nested->setObjectName(QStringLiteral("shellNavigator"));
    entry.nested = nested;
    entry.frame = entry.shell->route->shellBuilder(nested, entry.shellState);
    if (nested->parent() == nullptr) {
        // The frame did not take the view: keep it with the frame so that it is not leaked.
        nested->setParent(entry.frame);
    }
}

QWidget* Router::topWidgetOf(RootEntry& entry) {
    if (!entry.isShell()) {
        const PageHostScope host(rootView_);
        ensureBuilt(*entry.page);
        return entry.page->widget;
    }
    PageEntry& page = *entry.pages.back();
    {
        const PageHostScope host(entry.nested);
        ensureBuilt(page);
    }
    ensureFrame(entry);
    if (entry.nested && entry.nested->current() != page.widget) {
        entry.nested->showPage(page.widget, PageTransition::Standard);
    }
    return entry.frame;
}

void Router::showTop(PageTransition transition) {
    if (root_.empty()) {
        return;
    }
    RootEntry& top = *root_.back();
    FrameScope frame;
    if (top.isShell()) {
        PageEntry& page = *top.pages.back();
        {
            const PageHostScope host(top.nested);
            ensureBuilt(page);
        }
        ensureFrame(top);
        const bool frameShown = rootView_ && rootView_->current() == top.frame;
        if (top.nested) {
            top.nested->showPage(page.widget, frameShown ? transition : PageTransition::Standard);
        }
        if (rootView_) {
            rootView_->showPage(top.frame, frameShown ? PageTransition::Standard : transition);
        }
        return;
    }
    {
        const PageHostScope host(rootView_);
        ensureBuilt(*top.page);
    }
    if (rootView_) {
        rootView_->showPage(top.page->widget, transition);
    }
}

void Router::discardPage(std::unique_ptr<PageEntry> page, NavigatorView* view) {
    if (page->result) {
        page->result->complete(QVariant());
    }
    if (!page->widget) {
        return;
    }
    if (view != nullptr) {
        view->discardPage(page->widget);
    } else {
        page->widget->deleteLater();
    }
}

void Router::discard(std::vector<std::unique_ptr<RootEntry>> entries) {
    for (auto& entry : entries) {
        if (!entry) {
            continue;  // taken over by the new stack
        }
        if (entry->isShell()) {
            for (auto& page : entry->pages) {
                discardPage(std::move(page), entry->nested);
            }
            if (entry->frame && rootView_) {
                rootView_->discardPage(entry->frame);
            } else if (entry->frame) {
                entry->frame->deleteLater();
            }
        } else {
            discardPage(std::move(entry->page), rootView_);
        }
    }
}

const Router::PageEntry* Router::topPage() const {
    return root_.empty() ? nullptr : root_.back()->top();
}

QString Router::location() const {
    const PageEntry* top = topPage();
    return top != nullptr ? top->state.location : QString();
}

QWidget* Router::currentPage() const {
    const PageEntry* top = topPage();
    return top != nullptr ? top->widget.data() : nullptr;
}

std::optional<RouteState> Router::currentState() const {
    const PageEntry* top = topPage();
    if (top == nullptr || top->node == nullptr || !top->error.isEmpty()) {
        return std::nullopt;
    }
    return top->state;
}

QString Router::namedLocation(const QString& name, const QHash<QString, QString>& parameters,
                              const QHash<QString, QString>& query) const {
    const std::optional<QString> path = tree_.pathOfName(name);
    if (!path) {
        throw RouteError(QStringLiteral("No route is named \"%1\"").arg(name));
    }
    QString location = RoutePattern(*path).fill(parameters);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (auto it = query.cbegin(); it != query.cend(); ++it) {
            items.addQueryItem(it.key(), it.value());
        }
        location += QLatin1Char('?') + items.toString(QUrl::FullyEncoded);
    }
    return location;
}

std::optional<RouteRequest> RouteRequest::fromBusArgument(const QVariant& argument) {
    if (argument.metaType() == QMetaType::fromType<RouteRequest>()) {
        return argument.value<RouteRequest>();
    }
    if (argument.metaType().id() == QMetaType::QString) {
        return RouteRequest{argument.toString(), QVariant()};
    }
    return std::nullopt;
}

}  // namespace qd::framework
