#include "gamedata/http_client.h"

HttpResponse HttpResult::take() &&
{
    if (!error.empty())
        throw HttpError(error);
    return std::move(response);
}

void HttpClient::getEach(const std::vector<HttpRequest>& requests, size_t, const Done& done)
{
    for (size_t i = 0; i < requests.size(); ++i) {
        HttpResult result;
        try {
            result.response = get(requests[i].url, requests[i].headers);
            if (requests[i].sink && !result.response.body.empty()) {
                if (!requests[i].sink(result.response.body))
                    result.error = "GET " + requests[i].url + ": " + UnstoredAnswer;
                result.response.body.clear();
            }
        } catch (const HttpError& e) {
            result.error = e.what();
        }
        done(i, std::move(result));
    }
}
