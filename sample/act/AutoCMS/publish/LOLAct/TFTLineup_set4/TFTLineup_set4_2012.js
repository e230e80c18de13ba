define(function(){return {"line_id":"2012","line_name":"孤星帝王"};});/* zandrel offline sample */
