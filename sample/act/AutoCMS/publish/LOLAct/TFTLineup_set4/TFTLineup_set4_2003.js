define(function(){return {"line_id":"2003","line_name":"寒霜秘术"};});/* zandrel offline sample */
