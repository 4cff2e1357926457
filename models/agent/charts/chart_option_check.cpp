#include "models/agent/charts/chart_option_check.h"

#include "framework/core/record.h"
#include "models/agent/charts/visual_chart.h"

namespace qd::models {

using namespace qd::framework;

namespace {

// The shape of a chart option, read into throwaway records: only whether it reads counts.
struct RodStackItem {
    double fromY = 0;
    double toY = 0;
    QString title;
    static const RecordSchema<RodStackItem>& schema() {
        static const RecordSchema<RodStackItem> s{field("fromY", &RodStackItem::fromY, Required),
                                                  field("toY", &RodStackItem::toY, Required),
                                                  field("title", &RodStackItem::title, Required)};
        return s;
    }
};

struct Series {
    QList<double> data;
    QString type;
    QString title;
    int color = 1;
    QList<QList<RodStackItem>> rods;
    bool stack = false;
    static const RecordSchema<Series>& schema() {
        static const RecordSchema<Series> s{
            field("data", &Series::data, Required), field("type", &Series::type, Required),
            field("title", &Series::title),         field("color", &Series::color),
            field("rods", &Series::rods),           field("stack", &Series::stack)};
        return s;
    }
};

struct XAxis {
    QString type;
    QList<QString> data;
    QList<qint64> dataIds;
    static const RecordSchema<XAxis>& schema() {
        static const RecordSchema<XAxis> s{field("type", &XAxis::type, Required),
                                           field("data", &XAxis::data, Required),
                                           field("dataIds", &XAxis::dataIds)};
        return s;
    }
};

struct YAxis {
    QString type;
    static const RecordSchema<YAxis>& schema() {
        static const RecordSchema<YAxis> s{field("type", &YAxis::type, Required)};
        return s;
    }
};

struct Option {
    XAxis xAxis;
    YAxis yAxis;
    QList<Series> series;
    static const RecordSchema<Option>& schema() {
        static const RecordSchema<Option> s{field("xAxis", &Option::xAxis, Required),
                                            field("yAxis", &Option::yAxis, Required),
                                            field("series", &Option::series, Required)};
        return s;
    }
};

}  // namespace

void readChartOption(const Json& value, VisualChart& chart, const JsonPath& path) {
    Option option;
    Option::schema().read(value, option, path);
    chart.option = value;
}

}  // namespace qd::models
