define(function(){return {"line_id":"2010","line_name":"浪客剑豪"};});/* zandrel offline sample */
