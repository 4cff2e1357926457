// libzip for the office archive, built as a module of its own: libzip and libcrypto are loaded
// with the first archive, not when the application starts.

#include "tessary/core/office/zip_functions.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const qd::tessary::ZipFunctions* qd_office_zip_functions() {
    static const qd::tessary::ZipFunctions functions{
        &::zip_error_init,   &::zip_error_fini,     &::zip_error_strerror,
        &::zip_source_buffer_create, &::zip_source_free, &::zip_open_from_source,
        &::zip_discard,      &::zip_strerror,       &::zip_get_num_entries,
        &::zip_stat_init,    &::zip_stat_index,     &::zip_file_get_external_attributes,
        &::zip_fopen_index,  &::zip_fread,          &::zip_fclose,
        &::zip_file_strerror,
    };
    return &functions;
}
