#include "framework/stores/auth_error_store.h"

#include "framework/stores/store_description.h"

namespace qd::framework {

QString AuthErrorStore::description() const {
    return StoreDescription()
        .add(u"phone", describeValue(phone_.get()))
        .add(u"pwd", describeValue(pwd_.get()))
        .add(u"code", describeValue(code_.get()))
        .add(u"hasErrorsInLogin", describeValue(hasErrorsInLogin()))
        .text();
}

}  // namespace qd::framework
