define(function(){return {"line_id":"2009","line_name":"灵狐秘术"};});/* zandrel offline sample */
