#pragma once

#include "framework/models/user_data/user_data_fields.h"

// The base keys every daily statistic reads and writes, in order: numbers and texts with their
// defaults, "tableName" "unknown" when missing or null, "type" 0 when null.
#define QD_STAT_BASE_FIELDS(R)                                                                            \
    framework::field<R>("id", &R::id), framework::field<R>("text", &R::text),                             \
        framework::field<R>("createTime", &R::createTime),                                                \
        framework::user_data_fields::withDefault<R>("type", &R::type, 0),                                 \
        framework::field<R>("title", &R::title), framework::field<R>("tableName", &R::tableName),         \
        framework::field<R>("dateTime", &R::dateTime), framework::field<R>("recordTime", &R::recordTime), \
        framework::field<R>("startTime", &R::startTime), framework::field<R>("endTime", &R::endTime)
