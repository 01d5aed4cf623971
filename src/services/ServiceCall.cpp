#include "services/ServiceCall.h"

#include "core/ServiceConfig.h"

namespace sorvel::services {

std::optional<QByteArray> kakaoAuthorization()
{
    const auto key = ServiceConfig::requireKey(&ServiceConfig::kakaoRestKey);
    if (!key)
        return std::nullopt;
    return QByteArray("KakaoAK ") + key->toUtf8();
}

} // namespace sorvel::services
